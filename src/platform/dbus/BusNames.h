#pragma once

#include <QDBusConnection>
#include <QString>

namespace wm::dbus {

// Whether a service answers to `name` on `bus`, now or when started by the
// bus (an activatable name). Asks only the bus itself, never the service:
// quick enough for the interface thread. False without a bus.
bool ServiceAvailable(const QDBusConnection& bus, const QString& name);

// The session bus on a connection of its own, for a check made before the
// application object exists; closed when the returned value goes.
class SessionBusCheck {
public:
    SessionBusCheck();
    ~SessionBusCheck();
    SessionBusCheck(const SessionBusCheck&) = delete;
    SessionBusCheck& operator=(const SessionBusCheck&) = delete;

    const QDBusConnection& bus() const { return bus_; }

private:
    QDBusConnection bus_;
};

}  // namespace wm::dbus
