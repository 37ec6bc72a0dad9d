#include "InstanceLock.h"
#include "MakeSiteResponder.h"
#include "Program.h"
#include "Settings.h"
#include "SiteScheme.h"
#include "Startup.h"
#include "WebProfile.h"
#include "WindowRegistry.h"
#include "platform/x11/DisplayCheck.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (!wm::x11::CheckDisplay("wordmere"))
        return 2;

    // The previous-instance test comes first: a second copy creates no window.
    wm::InstanceLock instance(wm::AppFolder());
    if (!instance.acquired()) {
        wm::WindowRegistry none;
        wm::Main(none, true);
        return 0;
    }

    wm::PrepareWebEngine();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wordmere"));
    QApplication::setQuitOnLastWindowClosed(false);
    wm::InstallSiteResponder(wm::site::MakeSiteResponder());

    int code = 0;
    {
        wm::Program program{wm::SpeechEngineFactory()};
        wm::Main(program.windows(), false);
        code = app.exec();
    }
    return code;
}
