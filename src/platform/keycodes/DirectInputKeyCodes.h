#pragma once

namespace wm {

// The engine's key codes (DirectInput numbering: set-1 scan codes, extended
// keys + 128) for the keys of Linux keyboards, shared by the X11 and the
// evdev backends.

// The code of an X key code of the evdev keyboard layout (the kernel's input
// event code + 8), or 0 for a key without one.
int DirectInputKeyCode(unsigned int xKeycode);

// The code of the US key that carries the Latin letter `keysym` (a to z,
// either case; X and xkbcommon keysyms are the same numbers), or 0 for any
// other keysym.
int LetterKeyCode(unsigned long keysym);

}  // namespace wm
