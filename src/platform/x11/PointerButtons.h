#pragma once

#include <Qt>

#include <optional>

namespace wm::x11 {

// The buttons held on the X server's pointer, through the application's own
// display connection; nothing when there is none.
std::optional<Qt::MouseButtons> PointerButtons();

}  // namespace wm::x11
