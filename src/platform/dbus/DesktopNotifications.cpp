/*
 * Sends a desktop notification as an asynchronous Notify call. SendNotification packs the fields
 * and hints (urgency, desktop-entry, image-data) into the call. A watcher then reports any error
 * through the caller's callback and deletes itself. ImageData wraps a QImage so that it can travel
 * as the image-data struct.
 */
#include "platform/dbus/DesktopNotifications.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace wm::dbus {

namespace {

// The "image-data" hint: (iiibiiay) width, height, row stride, alpha, bits
// per sample, channels, the pixels as RGBA bytes.
struct ImageData {
    QImage image;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ImageData& data)
{
    // Converted to RGBA8888 so that the bytes are in the order the hint expects. The stride comes
    // from bytesPerLine because rows may be padded.
    const QImage rgba = data.image.convertToFormat(QImage::Format_RGBA8888);
    argument.beginStructure();
    argument << rgba.width() << rgba.height() << int(rgba.bytesPerLine()) << true << 8 << 4
             << QByteArray(reinterpret_cast<const char*>(rgba.constBits()), rgba.sizeInBytes());
    argument.endStructure();
    return argument;
}

// qDBusRegisterMetaType needs both streaming operators, even for a type that is only sent.
const QDBusArgument& operator>>(const QDBusArgument& argument, ImageData&)
{
    return argument;  // only ever sent
}

}  // namespace

}  // namespace wm::dbus

Q_DECLARE_METATYPE(wm::dbus::ImageData)

namespace wm::dbus {

void SendNotification(const QDBusConnection& bus, const DesktopNotification& notification,
                      std::function<void(const QString& error)> failed)
{
    // Registers the type before a QVariant holding ImageData is marshalled into the hints.
    qDBusRegisterMetaType<ImageData>();
    QDBusMessage call =
        QDBusMessage::createMethodCall(kNotificationsService, QStringLiteral("/org/freedesktop/Notifications"),
                                       kNotificationsService, QStringLiteral("Notify"));
    QVariantMap hints;
    // Urgency is a byte on the bus, hence uchar: 1 for a warning, 0 otherwise.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(notification.warning ? 1 : 0)));
    if (!notification.desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), notification.desktopEntry);
    if (!notification.image.isNull()) {
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(ImageData{notification.image}));
    }
    // Notify's argument order: app name, replaces id 0 (a new notification), icon, summary, body,
    // no actions, hints, and expire timeout -1 (the server's default).
    call << notification.appName << uint(0) << notification.appIcon << notification.summary << notification.body
         << QStringList() << hints << int(-1);
    // The watcher has no parent; it deletes itself with deleteLater once finished.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [failed = std::move(failed)](QDBusPendingCallWatcher* done) {
                         const QDBusPendingReply<uint> reply = *done;
                         // A null callback is allowed; the error's name stands in when its message
                         // is empty.
                         if (reply.isError() && failed)
                             failed(reply.error().message().isEmpty() ? reply.error().name() : reply.error().message());
                         done->deleteLater();
                     });
}

}  // namespace wm::dbus
