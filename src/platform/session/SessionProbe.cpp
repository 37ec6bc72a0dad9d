/*
 * Gathers what the session offers before the report is built: whether the X server answers,
 * whether the session bus carries the desktop portal, and which data-control globals a fresh
 * Wayland connection sees. It also finds how the event devices can be read and, where they would
 * be used, which keymap the reader would load. ProbeSession only fills a SessionProbes from the
 * other platform modules; BuildSessionReport turns that into choices. The start-up report lives in
 * a function-local static that SetStartupSession overwrites and StartupSession reads; it stays
 * default-constructed until the first set.
 */
#include "platform/session/SessionProbe.h"

#include "platform/dbus/BusNames.h"
#include "platform/dbus/GlobalShortcutsPortal.h"
#include "platform/evdev/EvdevAccess.h"
#include "platform/evdev/EvdevKeymapSource.h"
#include "platform/wayland/WaylandGlobals.h"
#include "platform/x11/X11KeymapSource.h"
#include "platform/x11/X11Windows.h"

namespace wm::session {

namespace {

// The event-device reader's own probe, in the report's terms.
EvdevAccess probeEvdev(const QString& helper)
{
    // Scans /dev/input. In Helper mode the detail becomes the helper's path instead of the probe's
    // reason, so the report can name what to enable.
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

// The keymap the event-device reader would load now, in the report's terms.
SessionProbes::Keymap probeKeymap()
{
    using Origin = SessionProbes::Keymap::Origin;
    evdev::EvdevKeymap keymap;
    const std::unique_ptr<evdev::KeymapSource> source = x11::CreateKeymapSource();
    // Loads a keymap into a throwaway object only to learn its origin and which better origins
    // were passed over; the keymap itself is discarded.
    const evdev::KeymapLoad load = evdev::LoadKeymap(keymap, *source);
    SessionProbes::Keymap probe;
    switch (load.origin) {
    case evdev::KeymapOrigin::Device:
        probe.origin = Origin::XWaylandDevice;
        break;
    case evdev::KeymapOrigin::RulesNames:
        probe.origin = Origin::RulesNames;
        break;
    case evdev::KeymapOrigin::Defaults:
        probe.origin = Origin::Defaults;
        break;
    case evdev::KeymapOrigin::None:
        probe.origin = Origin::None;
        break;
    }
    probe.unavailable = load.PassedOver();
    return probe;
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
    // Only the bus is asked (the portal itself answers later, to the program).
    if (environment.Wayland()) {
        const dbus::SessionBusCheck check;
        probes.desktopPortal = dbus::GlobalShortcutsPortal::PortalOnBus(check.bus());
    }
    // Gated on WAYLAND_DISPLAY, not Wayland(). A session typed wayland without a socket name gets
    // no connection attempt, which leaves waylandConnected false.
    if (!environment.waylandDisplay.isEmpty()) {
        const wayland::WaylandGlobals globals = wayland::ProbeWaylandGlobals();
        probes.waylandConnected = globals.connected;
        probes.extDataControl = globals.Offers("ext_data_control_manager_v1");
        probes.wlrDataControl = globals.Offers("zwlr_data_control_manager_v1");
    }
    probes.helper = helper;
    probes.evdev = probeEvdev(helper);
    // Set unconditionally here, so a report built from these probes treats evdev as usable
    // whenever its way is not None.
    probes.evdevReader = true;
    // The reader's keymap matters where the reader is used.
    if (environment.Wayland() && probes.evdev.way != EvdevAccess::Way::None)
        probes.keymap = probeKeymap();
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
