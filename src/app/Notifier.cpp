/*
 * Chooses a way for each message to reach the user, then sends it there: a tray balloon, a desktop
 * notification carrying the program's icon, or a line on standard error. ChooseNoticeRoute holds
 * only the order of preference, while Notify gathers the tray and bus facts at every call. A tray
 * that appears or goes away later is therefore taken into account. A notification the service does
 * not take is written to the log by the callback given to SendNotification.
 */
#include "app/Notifier.h"

#include "platform/dbus/BusNames.h"
#include "platform/dbus/DesktopNotifications.h"
#include "ui/SysTray.h"

#include <QGuiApplication>
#include <QIcon>
#include <QSystemTrayIcon>
#include <QTextStream>

namespace wm {

namespace {

void toLog(const QString& summary, const QString& body)
{
    QTextStream(stderr) << "wordmere: " << summary << ": " << body << Qt::endl;
}

}  // namespace

NoticeRoute ChooseNoticeRoute(bool trayIconShown, bool trayShowsMessages, bool notificationService)
{
    if (trayIconShown && trayShowsMessages)
        return NoticeRoute::Tray;
    if (notificationService)
        return NoticeRoute::DesktopNotifications;
    return NoticeRoute::StandardError;
}

void Notify(const QString& summary, const QString& body, bool warning)
{
    QSystemTrayIcon* icon = SysTray::instance().icon();
    // The tray counts only when the icon exists, SysTray says it is shown, the icon is visible and
    // a system tray is available; if any of these fails, the message goes elsewhere.
    const bool trayIconShown =
        icon && SysTray::instance().shown() && icon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // The bus is asked only when the tray cannot take the message.
    const NoticeRoute route = ChooseNoticeRoute(trayIconShown, QSystemTrayIcon::supportsMessages(),
                                                !(trayIconShown && QSystemTrayIcon::supportsMessages()) &&
                                                    dbus::ServiceAvailable(bus, dbus::kNotificationsService));
    switch (route) {
    case NoticeRoute::Tray:
        icon->showMessage(summary, body, warning ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information);
        return;
    case NoticeRoute::DesktopNotifications: {
        dbus::DesktopNotification notification;
        notification.appName = QStringLiteral("Wordmere");
        notification.appIcon = QStringLiteral("wordmere");
        notification.desktopEntry = QStringLiteral("wordmere");
        // A copy run from its build folder is not in the icon theme.
        const QIcon appIcon = icon ? icon->icon() : QGuiApplication::windowIcon();
        if (!appIcon.isNull())
            notification.image = appIcon.pixmap(64, 64).toImage();
        notification.summary = summary;
        notification.body = body;
        notification.warning = warning;
        dbus::SendNotification(bus, notification, [summary, body](const QString& error) {
            toLog(summary, body);
            QTextStream(stderr) << "wordmere: (the desktop's notification service did not take it: " << error << ")"
                                << Qt::endl;
        });
        return;
    }
    case NoticeRoute::StandardError:
        toLog(summary, body);
        return;
    }
}

}  // namespace wm
