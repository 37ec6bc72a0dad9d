// Prints every event the input engine raises, one line each, name first:
//   HotKeysDown LCTRL+C 640 512
// so a user (or a test) sees what the engine sees.
#include "core/ProgramInfo.h"
#include "hotkeys/dx8_keyboard_mouse.h"
#include "platform/x11/DisplayCheck.h"
#include "platform/x11/XInputDevices.h"

#include <QApplication>

#include <cstdio>

namespace {

void print(const char* event, const QString& what, int x, int y)
{
    std::printf("%s %s %d %d\n", event, qPrintable(what), x, y);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const int answered =
        wm::AnswerInfoOptions(argc, argv, "wordmere-input-monitor",
                              "Usage: wordmere-input-monitor\n"
                              "\n"
                              "Prints every keyboard and mouse event Wordmere's hotkey engine sees on the X\n"
                              "display, one line each: \"HotKeysDown LCTRL+C 640 512\".\n");
    if (answered >= 0)
        return answered;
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
