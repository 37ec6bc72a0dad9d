#pragma once

#include "core/DesktopWindows.h"

#include <QList>
#include <QString>

// Small Xlib operations on other programs' windows. Each call opens its own
// connection to the display named by $DISPLAY and closes it again.
namespace wm::x11 {

// The pid comes from _NET_WM_PID, `local` from WM_CLIENT_MACHINE.
using TopLevelWindow = wm::TopLevelWindow;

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

// The calls above as the desktop's windows for CloseProgram.
class X11DesktopWindows : public DesktopWindows {
public:
    QList<TopLevelWindow> FindByTitle(const QString& title) override { return FindWindowsByTitle(title); }
    void RequestClose(unsigned long window, bool destroyOtherwise) override { x11::RequestClose(window, destroyOtherwise); }
};

}  // namespace wm::x11
