/*
 * Answers whether a D-Bus name is served now or could be started by the bus, asking only the bus
 * daemon. SessionBusCheck opens a named private session-bus connection for such checks and closes
 * it by that name when destroyed.
 */
#include "platform/dbus/BusNames.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace wm::dbus {

namespace {

const QString kCheckConnection = QStringLiteral("wordmere-session-check");
// The bus daemon answers at once; a bus that does not is as good as none.
constexpr int kBusTimeout = 2000;

}  // namespace

bool ServiceAvailable(const QDBusConnection& bus, const QString& name)
{
    if (!bus.isConnected())
        return false;
    const QString daemon = QStringLiteral("org.freedesktop.DBus");
    QDBusMessage owner = QDBusMessage::createMethodCall(daemon, QStringLiteral("/org/freedesktop/DBus"), daemon,
                                                        QStringLiteral("NameHasOwner"));
    owner << name;
    // Blocks for at most two seconds; an error or timeout counts as not owned and falls through to
    // the activatable names.
    const QDBusReply<bool> owned = bus.call(owner, QDBus::Block, kBusTimeout);
    if (owned.isValid() && owned.value())
        return true;
    const QDBusMessage activatable = QDBusMessage::createMethodCall(daemon, QStringLiteral("/org/freedesktop/DBus"), daemon,
                                                                    QStringLiteral("ListActivatableNames"));
    const QDBusReply<QStringList> names = bus.call(activatable, QDBus::Block, kBusTimeout);
    // A failed listing also means false.
    return names.isValid() && names.value().contains(name);
}

SessionBusCheck::SessionBusCheck() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kCheckConnection)) {}

SessionBusCheck::~SessionBusCheck()
{
    // Closes by name, matching the name the constructor connected with.
    QDBusConnection::disconnectFromBus(kCheckConnection);
}

}  // namespace wm::dbus
