// Prints every event the input engine raises, one line each, name first:
//   HotKeysDown LCTRL+C 640 512
// so a user (or a test) sees what the engine sees.
#include "core/ProgramInfo.h"
#include "core/Settings.h"
#include "hotkeys/dx8_keyboard_mouse.h"
#include "platform/evdev/EvdevInputDevices.h"
#include "platform/evdev/InputChoice.h"
#include "platform/session/SessionProbe.h"
#include "platform/x11/DisplayCheck.h"
#include "platform/x11/X11KeymapSource.h"
#include "platform/x11/XInputDevices.h"

#include <QApplication>
#include <QCursor>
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

// Says on standard error where the evdev keyboards' keymap came from, at the
// start and at each change of the keyboard's layout.
std::unique_ptr<wm::InputDevices> tellKeymap(std::unique_ptr<wm::InputDevices> devices)
{
    if (auto* evdev = dynamic_cast<wm::evdev::EvdevInputDevices*>(devices.get()))
        QObject::connect(evdev, &wm::evdev::EvdevInputDevices::KeymapLoaded, [](const wm::evdev::KeymapLoad& load) {
            const QStringList passed = load.PassedOver();
            std::fprintf(stderr, "wordmere-input-monitor: keymap for the letter keys: %s%s\n",
                         qPrintable(wm::evdev::KeymapOriginName(load.origin)),
                         passed.isEmpty() ? "" : qPrintable(QStringLiteral(" (not available: %1)").arg(passed.join("; "))));
        });
    return devices;
}

}  // namespace

int main(int argc, char** argv)
{
    const int answered =
        wm::AnswerInfoOptions(argc, argv, "wordmere-input-monitor",
                              "Usage: wordmere-input-monitor [--session | --evdev PATH...]\n"
                              "\n"
                              "Prints every keyboard and mouse event Wordmere's hotkey engine sees, one line\n"
                              "each: \"HotKeysDown LCTRL+C 640 512\". It watches the devices the program would\n"
                              "use here: the X server's in an X11 session, the kernel's input devices under\n"
                              "Wayland when they can be read.\n"
                              "\n"
                              "  --session        print instead which ways of reading the keys, the clipboard\n"
                              "                   and the pointer position this desktop session allows, one\n"
                              "                   line each: the one in use, the others, and what to do\n"
                              "                   about them\n"
                              "  --evdev PATH...  read exactly these evdev nodes or FIFOs of input_event\n"
                              "                   records instead\n");
    if (answered >= 0)
        return answered;
    if (argc == 2 && std::strcmp(argv[1], "--session") == 0)
        return printSession(argc, argv);
    QStringList evdevPaths;
    bool evdev = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--evdev") == 0)
            evdev = true;
        else if (evdev)
            evdevPaths << QString::fromLocal8Bit(argv[i]);
        else {
            std::fprintf(stderr, "wordmere-input-monitor: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (evdev && evdevPaths.isEmpty()) {
        std::fprintf(stderr, "wordmere-input-monitor: --evdev needs at least one path\n");
        return 2;
    }
    if (!wm::x11::CheckDisplay("wordmere-input-monitor"))
        return 2;
    QApplication app(argc, argv);
    const auto cursor = [] { return QCursor::pos(); };
    QString backend;
    if (evdev) {
        wm::evdev::EvdevOptions options;
        options.source = wm::evdev::EvdevOptions::Source::Paths;
        options.paths = evdevPaths;
        options.keymapSource = &wm::x11::CreateKeymapSource;
        options.cursor = cursor;
        options.session = wm::evdev::CreateSessionActivity();
        wm::dx8_keyboard_mouse::SetDesktopDevices([options]() -> std::unique_ptr<wm::InputDevices> {
            return tellKeymap(std::make_unique<wm::evdev::EvdevInputDevices>(options));
        });
        backend = QStringLiteral("evdev");
    } else {
        const wm::evdev::InputChoice choice =
            wm::evdev::ChooseDesktopInput(&wm::x11::CreateDesktopInputDevices, &wm::x11::CreateKeymapSource, cursor);
        wm::dx8_keyboard_mouse::SetDesktopDevices([factory = choice.factory] { return tellKeymap(factory()); });
        backend = choice.backend;
        if (wm::evdev::IsWaylandSession() && choice.access.mode == wm::evdev::EvdevAccess::Mode::None)
            std::fprintf(stderr,
                         "wordmere-input-monitor: under Wayland the X server sees keys only while an X window has "
                         "the focus, and the input devices cannot be read: %s; %s\n",
                         qPrintable(choice.access.reason), qPrintable(choice.access.fix));
    }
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
    std::fprintf(stderr, "wordmere-input-monitor: watching the keyboard and mouse through %s (double-click period %d ms)\n",
                 qPrintable(backend), engine.engine()->DoubleClickPeriod());
    return app.exec();
}
