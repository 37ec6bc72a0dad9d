#pragma once

#include <QString>

namespace wm {

// Where a message for the user goes.
enum class NoticeRoute {
    Tray,                  // the tray icon's balloon
    DesktopNotifications,  // the desktop's notification service (no tray, or one without balloons)
    StandardError,         // neither: the program's log
};

// The tray where it shows the program's icon and can show messages there;
// else the notification service where the session bus has one; else the log.
NoticeRoute ChooseNoticeRoute(bool trayIconShown, bool trayShowsMessages, bool notificationService);

// Tells the user `body` under the title `summary`, the one way every message
// of the program takes when no window of its own is at hand. A message the
// notification service refuses goes to the log.
void Notify(const QString& summary, const QString& body, bool warning = false);

}  // namespace wm
