#include "AppWindows.h"
#include "InstanceLock.h"
#include "Settings.h"
#include "Startup.h"
#include "WebProfile.h"
#include "WindowRegistry.h"
#include "platform/x11/DisplayCheck.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (!wm::x11::CheckDisplay("wordmere"))
        return 2;
    wm::PrepareWebEngine();

    // The previous-instance test comes first: a second copy creates no window.
    wm::InstanceLock instance(wm::AppFolder());
    if (!instance.acquired()) {
        wm::WindowRegistry none;
        wm::Main(none, true);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wordmere"));
    QApplication::setQuitOnLastWindowClosed(false);

    wm::WindowRegistry windows;
    wm::RegisterAppWindows(windows);
    wm::Main(windows, false);
    return app.exec();
}
