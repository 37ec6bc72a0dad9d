#pragma once

#include <Qt>

namespace wm {

// The numbers the controls' mouse and key events carry. A button: 1 left,
// 2 right, 4 middle, 0 any other.
int ButtonCode(Qt::MouseButton button);
// The buttons held, added up as above.
int ButtonsCode(Qt::MouseButtons buttons);
// The modifiers held: 1 Shift, 2 Ctrl, 4 Alt, added up.
int ShiftCode(Qt::KeyboardModifiers modifiers);

}  // namespace wm
