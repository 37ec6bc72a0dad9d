#pragma once

namespace wm::x11 {

// Before the application object exists: the programs run on X11 (they talk
// to the X server directly), also in a Wayland session through XWayland, so
// the X platform is chosen unless another one was asked for in
// QT_QPA_PLATFORM, and a missing display is reported in one line on stderr.
// Returns false when the program must end.
bool CheckDisplay(const char* programName);

}  // namespace wm::x11
