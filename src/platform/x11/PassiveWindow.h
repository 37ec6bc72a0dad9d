#pragma once

namespace wm::x11 {

// Asks the window manager never to activate the window and to keep it out of
// the taskbar and the pager, on the application's own display connection:
// WM_HINTS input false, no WM_TAKE_FOCUS protocol, _NET_WM_STATE with
// SKIP_TASKBAR and SKIP_PAGER, and a notification window type (utility where
// that type is unknown). Call it on the native window before it is first
// shown: window managers read these when they take a window on. Does nothing
// without an X connection.
void KeepPassive(unsigned long window);

}  // namespace wm::x11
