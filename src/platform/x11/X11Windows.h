#pragma once

#include <QList>
#include <QString>

#include <sys/types.h>

// Small Xlib operations on other programs' windows. Each call opens its own
// connection to the display named by $DISPLAY and closes it again.
namespace wm::x11 {

struct TopLevelWindow {
    unsigned long id = 0;
    pid_t pid = 0;           // from _NET_WM_PID, 0 when the window names none
    bool local = true;       // WM_CLIENT_MACHINE is this host (or not given)
};

// Top-level client windows whose title (_NET_WM_NAME, else WM_NAME) is exactly `title`.
QList<TopLevelWindow> FindWindowsByTitle(const QString& title);

// Asks the window to close (WM_DELETE_WINDOW where it takes part in that
// protocol, else a plain destroy request of the client, unless
// `destroyOtherwise` is false).
void RequestClose(unsigned long window, bool destroyOtherwise = true);

// Disconnects the window's client from the X server.
void KillClient(unsigned long window);

// Whether an X display can be opened; `error` names the display on failure.
bool CanOpenDisplay(QString* error);

}  // namespace wm::x11
