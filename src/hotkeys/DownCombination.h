#pragma once

#include "hotkeys/InputDevices.h"

#include <QStringList>

namespace wm {

// Whether a key code is one of the five keys that go in front of a key text:
// left Ctrl, left Shift, right Shift, left Alt and right Ctrl.
bool IsModifierKey(int code);

// The key texts raised when a key has just gone down, one per key that is
// down, in ascending key code: the first name starts the text, a modifier's
// name is put in front ("LSHIFT+LCTRL+A"), any other key's name at the end.
QStringList DownCombinations(const KeyboardState& state);

}  // namespace wm
