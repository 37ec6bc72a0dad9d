#pragma once

#include "platform/session/SessionEnvironment.h"

#include <QByteArray>
#include <QString>

namespace wm::session {

// The toolkit platform the programs run on. They talk to the X server
// directly (windows placed at screen positions, the tray, the pick menu, the
// X clipboard), so they run on xcb, under Wayland through XWayland, unless
// the user asked for another platform in QT_QPA_PLATFORM.
struct QtPlatformChoice {
    QByteArray platform;     // the value for QT_QPA_PLATFORM
    bool setByUser = false;  // QT_QPA_PLATFORM was set: left as it is
    // A Wayland session without XWayland (DISPLAY unset): xcb has no server.
    bool noXWayland = false;
    QString why;  // one line for the session report
};

QtPlatformChoice ChooseQtPlatform(const SessionEnvironment& session);

// Before the application object: sets QT_QPA_PLATFORM to the choice for
// this process's environment (unless the user set it) and returns it.
QtPlatformChoice ApplyQtPlatform();
// The choice ApplyQtPlatform made (before it set the variable); before any,
// the choice for the environment as it is.
QtPlatformChoice AppliedQtPlatform();

}  // namespace wm::session
