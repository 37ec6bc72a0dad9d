// Prints every event the input engine raises, one line each, name first:
//   HotKeysDown LCTRL+C 640 512
// so a user (or a test) sees what the engine sees.
#include "core/ProgramInfo.h"
#include "core/Settings.h"
#include "hotkeys/dx8_keyboard_mouse.h"
#include "platform/session/SessionProbe.h"
#include "platform/x11/DisplayCheck.h"
#include "platform/x11/XInputDevices.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace {

void print(const char* event, const QString& what, int x, int y)
{
    std::printf("%s %s %d %d\n", event, qPrintable(what), x, y);
    std::fflush(stdout);
}

// --session: the session report, as wordmere writes it at its start. The
// platform line ends with the platform the toolkit really started on, when
// there is an X server to start on.
int printSession(int argc, char** argv)
{
    const wm::session::QtPlatformChoice platform = wm::session::ApplyQtPlatform();
    wm::session::SessionProbes probes =
        wm::session::ProbeSession(platform, wm::AppFolder() + QStringLiteral("wordmere-input-helper"));
    if (probes.xServer || !platform.platform.startsWith("xcb")) {
        QGuiApplication app(argc, argv);
        probes.platform.why += QStringLiteral(" (running on %1)").arg(QGuiApplication::platformName());
    }
    const wm::session::SessionReport report =
        wm::session::BuildSessionReport(wm::session::SessionEnvironment::FromProcess(), probes);
    std::fputs(qPrintable(report.Text()), stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int answered =
        wm::AnswerInfoOptions(argc, argv, "wordmere-input-monitor",
                              "Usage: wordmere-input-monitor [--session]\n"
                              "\n"
                              "Prints every keyboard and mouse event Wordmere's hotkey engine sees on the X\n"
                              "display, one line each: \"HotKeysDown LCTRL+C 640 512\".\n"
                              "\n"
                              "  --session  print instead which ways of reading the keys, the clipboard and\n"
                              "             the pointer position this desktop session allows, one line\n"
                              "             each: the one in use, the others, and what to do about them\n");
    if (answered >= 0)
        return answered;
    if (argc == 2 && std::strcmp(argv[1], "--session") == 0)
        return printSession(argc, argv);
    if (!wm::x11::CheckDisplay("wordmere-input-monitor"))
        return 2;
    QApplication app(argc, argv);
    wm::dx8_keyboard_mouse::SetDesktopDevices(&wm::x11::CreateDesktopInputDevices);
    wm::dx8_keyboard_mouse engine;
    engine.setWindowTitle(QStringLiteral("wordmere-input-monitor"));
    engine.setAttribute(Qt::WA_ShowWithoutActivating);

    QObject::connect(&engine, &wm::dx8_keyboard_mouse::HotKeysDown,
                     [](const QString& keys, int x, int y) { print("HotKeysDown", keys, x, y); });
    QObject::connect(&engine, &wm::dx8_keyboard_mouse::HotKeysUp,
                     [](const QString& keys, int x, int y) { print("HotKeysUp", keys, x, y); });
    QObject::connect(&engine, &wm::dx8_keyboard_mouse::GlobalMouseDown,
                     [](int button, int x, int y) { print("GlobalMouseDown", QString::number(button), x, y); });
    QObject::connect(&engine, &wm::dx8_keyboard_mouse::GlobalMouseUp,
                     [](int button, int x, int y) { print("GlobalMouseUp", QString::number(button), x, y); });
    QObject::connect(&engine, &wm::dx8_keyboard_mouse::GlobalDoubleClick,
                     [](int button, int x, int y) { print("GlobalDoubleClick", QString::number(button), x, y); });

    // The panel shows the engine's status; showing it also takes the
    // desktop's double-click time.
    engine.show();
    WId window = 0;
    if (!engine.Initialize_InputEngine(window)) {
        std::fprintf(stderr, "wordmere-input-monitor: %s\n", qPrintable(engine.ErrorText()));
        return 1;
    }
    std::fprintf(stderr, "wordmere-input-monitor: watching the keyboard and mouse (double-click period %d ms)\n",
                 engine.engine()->DoubleClickPeriod());
    return app.exec();
}
