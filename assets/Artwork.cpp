#include "assets/Artwork.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

// The artwork lives in a static library: its resources must be registered
// by hand before the first use.
static void registerArtwork()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    (void)done;
}

namespace wm {

namespace {

QString pathOf(const QString& name)
{
    registerArtwork();
    return QStringLiteral(":/art/") + name + QStringLiteral(".svg");
}

// The button pictures are drawn on the buttons' mask colour (cyan), which
// the button leaves out pixel by pixel. Drawn over that backdrop, the smooth
// edges of the shapes would mix with cyan and stay as a cyan fringe; drawn
// without it they mix with transparency and blend into any button.
QByteArray withoutKeyBackdrop(const QString& name)
{
    QFile file(pathOf(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression backdrop(QStringLiteral("<rect\\b[^>]*\\bfill=\"#00ffff\"[^>]*/>"),
                                             QRegularExpression::CaseInsensitiveOption);
    return QString::fromUtf8(file.readAll()).remove(backdrop).toUtf8();
}

qreal ratioOrScreens(qreal devicePixelRatio)
{
    if (devicePixelRatio > 0)
        return devicePixelRatio;
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

}  // namespace

QImage ArtImage(const QString& name, QSize size, qreal devicePixelRatio)
{
    // The vector picture is drawn at the screen's own pixels, never enlarged
    // from a smaller drawing.
    const qreal ratio = ratioOrScreens(devicePixelRatio);
    QSvgRenderer renderer(withoutKeyBackdrop(name));
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (!renderer.isValid() || pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

QPixmap Art(const QString& name, QSize size, qreal devicePixelRatio)
{
    const QImage image = ArtImage(name, size, devicePixelRatio);
    if (image.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(image.devicePixelRatio());
    return pixmap;
}

QPixmap Art(const QString& name)
{
    QSvgRenderer renderer(pathOf(name));
    if (!renderer.isValid())
        return {};
    return Art(name, renderer.defaultSize());
}

QIcon AppIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(Art(QStringLiteral("wordmere"), QSize(size, size), 1.0));
    return icon;
}

QCursor HandCursor()
{
    static const QCursor cursor(Art(QStringLiteral("hand"), QSize(24, 24)), 9, 1);
    return cursor;
}

}  // namespace wm
