#pragma once

#include <QString>

#include <chrono>

namespace wm {

// Closes the program that owns the top-level window titled exactly `caption`:
// asks the window to close, waits (at most `bound`) for its process to end,
// then terminates the program if a window with that caption is still there.
// On return no window with the caption is left.
void CloseProgram(const QString& caption,
                  std::chrono::milliseconds bound = std::chrono::milliseconds(2000));

}  // namespace wm
