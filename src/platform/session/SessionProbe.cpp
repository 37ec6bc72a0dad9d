#include "platform/session/SessionProbe.h"

#include "platform/evdev/EvdevAccess.h"
#include "platform/wayland/WaylandGlobals.h"
#include "platform/x11/X11Windows.h"

namespace wm::session {

namespace {

// The event-device reader's own probe, in the report's terms.
EvdevAccess probeEvdev(const QString& helper)
{
    const evdev::EvdevAccess found = evdev::ProbeEvdevAccess(QStringLiteral("/dev/input"), helper);
    EvdevAccess access;
    switch (found.mode) {
    case evdev::EvdevAccess::Mode::Direct:
        access.way = EvdevAccess::Way::Direct;
        access.detail = found.reason;
        break;
    case evdev::EvdevAccess::Mode::Helper:
        access.way = EvdevAccess::Way::Helper;
        access.detail = helper;
        break;
    case evdev::EvdevAccess::Mode::None:
        access.detail = found.reason;
        break;
    }
    return access;
}

SessionReport& startupSession()
{
    static SessionReport report;
    return report;
}

}  // namespace

SessionProbes ProbeSession(const QtPlatformChoice& platform, const QString& helper)
{
    SessionProbes probes;
    probes.platform = platform;
    QString error;
    probes.xServer = x11::CanOpenDisplay(&error);
    const SessionEnvironment environment = SessionEnvironment::FromProcess();
    if (!environment.waylandDisplay.isEmpty()) {
        const wayland::WaylandGlobals globals = wayland::ProbeWaylandGlobals();
        probes.waylandConnected = globals.connected;
        probes.extDataControl = globals.Offers("ext_data_control_manager_v1");
        probes.wlrDataControl = globals.Offers("zwlr_data_control_manager_v1");
    }
    probes.helper = helper;
    probes.evdev = probeEvdev(helper);
    probes.evdevReader = true;
    return probes;
}

const SessionReport& StartupSession()
{
    return startupSession();
}

void SetStartupSession(const SessionReport& report)
{
    startupSession() = report;
}

}  // namespace wm::session
