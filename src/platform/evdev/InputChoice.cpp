/*
 * Picks the keyboard and mouse backend. X11 sessions always get the given XInput2 factory. Under
 * Wayland the evdev probe decides between reading the event folder directly, going through the
 * input helper, or falling back to XInput2.
 */
#include "platform/evdev/InputChoice.h"

#include "platform/evdev/EvdevInputDevices.h"

namespace wm::evdev {

InputChoice ChooseDesktopInput(DeviceFactory x11, KeymapSourceFactory keymap, std::function<QPoint()> cursor)
{
    // Starts as the XInput2 choice with an empty access, which is what is returned on X11 or when
    // the probe finds no way in.
    InputChoice choice{std::move(x11), QStringLiteral("xinput2"), {}};
    if (!IsWaylandSession())
        return choice;
    choice.access = ProbeEvdevAccess();
    if (choice.access.mode == EvdevAccess::Mode::None)
        return choice;
    EvdevOptions options;
    options.keymapSource = std::move(keymap);
    options.cursor = std::move(cursor);
    if (choice.access.mode == EvdevAccess::Mode::Direct) {
        options.source = EvdevOptions::Source::Folder;
        choice.backend = QStringLiteral("evdev");
    } else {
        options.source = EvdevOptions::Source::Helper;
        options.helper = DefaultHelperPath();
        choice.backend = QStringLiteral("evdev-helper");
    }
    // Each call copies the captured options and attaches a newly created session activity, so
    // every device set built by this factory gets its own.
    choice.factory = [options]() -> std::unique_ptr<InputDevices> {
        EvdevOptions own = options;
        own.session = CreateSessionActivity();
        return std::make_unique<EvdevInputDevices>(std::move(own));
    };
    return choice;
}

}  // namespace wm::evdev
