#include "accessibility/Accessibility.h"
#include "app/InstanceLock.h"
#include "app/Program.h"
#include "app/SecondStartPoll.h"
#include "app/Startup.h"
#include "app/WindowRegistry.h"
#include "core/Fonts.h"
#include "core/Settings.h"
#include "core/SiteScheme.h"
#include "core/WebProfile.h"
#include "platform/espeak/EspeakEngine.h"
#include "platform/x11/DisplayCheck.h"
#include "site/MakeSiteResponder.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (!wm::x11::CheckDisplay("wordmere"))
        return 2;

    // `wordmere ADDRESS` opens the address in the program's page window.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString address = wm::AddressArgument(arguments);

    // The previous-instance test comes first: a second copy creates no window.
    wm::InstanceLock instance(wm::AppFolder());
    if (!instance.acquired()) {
        wm::WindowRegistry none;
        wm::Main(none, true, address);
        return 0;
    }

    wm::PrepareWebEngine();
    int code = 0;
    {
        QApplication app(argc, argv);
        wm::InstallAccessibility();
        // Before any window: the layouts were designed in the dialog font.
        QApplication::setFont(wm::DialogFont());
        QApplication::setApplicationName(QStringLiteral("Wordmere"));
        QApplication::setQuitOnLastWindowClosed(false);
        wm::InstallSiteResponder(wm::site::MakeSiteResponder());
        {
            // The windows (and with them the speech engine's audio) go
            // before the application object.
            wm::Program program{wm::EspeakEngineFactory()};
            wm::Main(program.windows(), false, address);
            code = app.exec();
        }
    }
    // The sound library can abort while static objects are torn down: the
    // program's work is done, so it ends here.
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(code);
}
