#pragma once

namespace wm::x11 {

// The DirectInput key code (set-1 scan code, extended keys + 128) of an X key
// code of the evdev keyboard layout, or 0 for a key without one.
int DirectInputKeyCode(unsigned int xKeycode);

}  // namespace wm::x11
