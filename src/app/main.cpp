#include "accessibility/Accessibility.h"
#include "app/CommandLine.h"
#include "app/InstanceLock.h"
#include "app/Program.h"
#include "app/SecondStartPoll.h"
#include "app/Shutdown.h"
#include "app/Startup.h"
#include "app/WindowRegistry.h"
#include "core/ProgramInfo.h"
#include "core/Settings.h"
#include "lexicon/DictionaryLibrary.h"
#include "platform/espeak/EspeakEngine.h"
#include "platform/session/SessionProbe.h"
#include "platform/x11/DisplayCheck.h"
#include "site/DictionaryWarmUp.h"
#include "site/MakeSiteResponder.h"
#include "site/speech/WaveSpeech.h"
#include "ui/ColourScheme.h"
#include "ui/Fonts.h"
#include "ui/SiteScheme.h"
#include "ui/WebEngineStart.h"
#include "ui/WebProfile.h"

#include <QApplication>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    // The options that need no display come first.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const wm::CommandLine line = wm::ParseCommandLine(arguments);
    switch (line.action) {
    case wm::CommandLine::Action::Help:
        QTextStream(stdout) << wm::UsageText();
        return 0;
    case wm::CommandLine::Action::Version:
        QTextStream(stdout) << "wordmere " << wm::ProgramVersion() << Qt::endl;
        return 0;
    case wm::CommandLine::Action::Wrong:
        QTextStream(stderr) << "wordmere: " << line.error << "\n\n" << wm::UsageText();
        return 2;
    case wm::CommandLine::Action::Autostart: {
        const QString error = wm::SetAutostart(line.autostartOn, wm::AppFolder() + QStringLiteral("wordmere"));
        if (!error.isEmpty()) {
            QTextStream(stderr) << "wordmere: " << error << Qt::endl;
            return 1;
        }
        QTextStream(stdout) << (line.autostartOn ? "Wordmere starts at login: " : "Wordmere does not start at login: ")
                            << wm::AutostartEntryPath() << (line.autostartOn ? " written" : " removed") << Qt::endl;
        return 0;
    }
    case wm::CommandLine::Action::Start:
        break;
    }

    if (!wm::x11::CheckDisplay("wordmere"))
        return 2;

    // The previous-instance test comes first: a second copy creates no window.
    wm::InstanceLock instance(wm::AppFolder());
    if (!instance.acquired()) {
        // The desktop shortcut standing for the hotkey's second C.
        if (line.gesture) {
            wm::LeaveGestureFlag();
            return 0;
        }
        // A start for the tray (at login) finds the tray icon already there.
        if (line.tray && line.address.isEmpty())
            return 0;
        wm::WindowRegistry none;
        wm::Main(none, true, line.address);
        return 0;
    }
    // A gesture with no copy running starts one for the tray, whose own
    // poll runs the gesture once its windows are loaded. One an earlier run
    // left unanswered (it ended first) is of no use now.
    if (line.gesture)
        wm::LeaveGestureFlag();
    else
        wm::ForgetGestureFlag();

    // What this session lets the program see, in its log (standard error).
    {
        const wm::session::SessionReport report = wm::session::BuildSessionReport(
            wm::session::SessionEnvironment::FromProcess(),
            wm::session::ProbeSession(wm::session::AppliedQtPlatform(),
                                      wm::AppFolder() + QStringLiteral("wordmere-input-helper")));
        wm::session::SetStartupSession(report);
        QTextStream log(stderr);
        for (const QString& reportLine : report.Text().split(u'\n', Qt::SkipEmptyParts))
            log << "wordmere: " << reportLine << '\n';
    }

    wm::PrepareWebEngine();
    int code = 0;
    {
        QApplication app(argc, argv);
        wm::InstallAccessibility();
        // Before any window: the layouts were designed in the dialog font.
        QApplication::setFont(wm::DialogFont());
        // The desktop's light or dark scheme, before any window or page.
        wm::ApplyColourScheme(wm::DesktopColourScheme());
        QApplication::setApplicationName(QStringLiteral("Wordmere"));
        QApplication::setQuitOnLastWindowClosed(false);
        const auto site = wm::site::MakeSiteResponder(wm::site::SpeakToWave);
        wm::InstallSiteResponder(site);
        // The dictionaries' tables, built on disk ahead of their first
        // look-ups, then the Turkish stem list read; asked to stop as the
        // program ends.
        wm::site::DictionaryWarmUp warmUp(wm::site::DictionaryLibrary::DefaultFolders(),
                                          wm::site::DictionaryLibrary::DefaultCacheFolder());
        warmUp.setAfterwards([site] { site->readStemLists(); });
        QObject::connect(&app, &QCoreApplication::aboutToQuit, [&warmUp] { warmUp.requestStop(); });
        {
            // The windows (and with them the speech engine's audio) go
            // before the application object.
            wm::Program program{wm::EspeakEngineFactory()};
            // Without a tray to hold the icon, the start menu shows after all.
            const bool startMenu = !(line.tray || line.gesture) || !QSystemTrayIcon::isSystemTrayAvailable();
            wm::Main(program.windows(), false, line.address, startMenu);
            // Once the start menu is drawn and the web engine has its turn.
            wm::WhenWebEngineFree(&app, [&app, &warmUp] { QTimer::singleShot(3000, &app, [&warmUp] { warmUp.start(); }); });
            code = app.exec();
        }
        // Every page before its web profile, the profile before the engine.
        wm::DeleteWindowsAndWebProfile();
    }
    // The sound library can abort while static objects are torn down: the
    // program's work is done, so it ends here.
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(code);
}
