// The floor of the program bench: a bare frameless Qt window, started the way
// the program starts, with nothing in it.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("wordmere-bench-bare-window"));
    window.resize(222, 119);
    window.show();
    return app.exec();
}
