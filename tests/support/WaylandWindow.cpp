// Test helper: a native Wayland program's window, to hold the keyboard focus
// in a compositor while the tests read the clipboard from outside it.
//   wordmere-test-wayland-window   (run with QT_QPA_PLATFORM=wayland)
// Its application id is "wordmere-test-wayland-window". It ends when killed.
#include <QGuiApplication>
#include <QRasterWindow>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("wordmere-test-wayland-window"));
    QRasterWindow window;
    window.setTitle(QStringLiteral("wordmere wayland window"));
    window.resize(320, 200);
    window.show();
    return app.exec();
}
