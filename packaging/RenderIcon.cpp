// Renders the program's SVG icon to the PNG sizes of the desktop's icon theme:
//   wordmere-render-icon ICON.svg OUTPUT-FOLDER SIZE...
// writes OUTPUT-FOLDER/SIZExSIZE/apps/wordmere.png for each size.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // At least one size is required; usage errors and bad sizes exit with status 2, read and write
    // failures with status 1.
    if (argc < 4) {
        std::fprintf(stderr, "usage: wordmere-render-icon ICON.svg OUTPUT-FOLDER SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "wordmere-render-icon: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // atoi gives 0 for text that is not a number, so such text is rejected along with negative
        // sizes and sizes over 1024; images for earlier sizes are already written.
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "wordmere-render-icon: bad size %s\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // The transparent fill keeps any area the SVG leaves unpainted clear.
        image.fill(Qt::transparent);
        {
            // The painter's scope closes before the image is saved, so drawing is finished when it
            // is written.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            svg.render(&painter);
        }
        // Example: output folder "out" and size 48 give out/48x48/apps.
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/wordmere.png"))) {
            std::fprintf(stderr, "wordmere-render-icon: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
