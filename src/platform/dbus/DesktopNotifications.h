#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QString>

#include <functional>

namespace wm::dbus {

// A message for the desktop's notification service
// (org.freedesktop.Notifications), as a tray balloon would show it.
struct DesktopNotification {
    QString appName;       // the program's name
    QString appIcon;       // an icon theme name ("wordmere")
    QString desktopEntry;  // the menu entry's file name without ".desktop"
    QImage image;          // the same picture, for a program not installed in the icon theme
    QString summary;       // the title
    QString body;
    bool warning = false;  // normal urgency; low otherwise
};

inline const QString kNotificationsService = QStringLiteral("org.freedesktop.Notifications");

// Sends `notification` without waiting for the service. `failed` runs (on
// the calling thread, later) with the error's text when the service does
// not take it, so that the caller can say it another way.
void SendNotification(const QDBusConnection& bus, const DesktopNotification& notification,
                      std::function<void(const QString& error)> failed);

}  // namespace wm::dbus
