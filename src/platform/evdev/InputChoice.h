#pragma once

#include "hotkeys/InputDevices.h"
#include "platform/evdev/EvdevAccess.h"
#include "platform/evdev/EvdevKeymapSource.h"

#include <QString>

#include <functional>
#include <memory>

namespace wm::evdev {

using DeviceFactory = std::function<std::unique_ptr<InputDevices>()>;

// The keyboard and mouse backend picked for this session.
struct InputChoice {
    DeviceFactory factory;
    QString backend;     // "xinput2", "evdev" or "evdev-helper"
    EvdevAccess access;  // what the evdev probe found (Direct/Helper/None; None in an X11 session without probing)
};

// In an X11 session, `x11` (XInput2) as always. Under Wayland, where the X
// server sees keys only while an X window has the focus: the evdev nodes
// when this user can read a keyboard, else through the input helper when it
// is installed with its group, else `x11` after all. `keymap` gives the
// evdev keyboards' keymap.
InputChoice ChooseDesktopInput(DeviceFactory x11, KeymapSourceFactory keymap, std::function<QPoint()> cursor);

}  // namespace wm::evdev
