#pragma once

#include <QString>
#include <QStringList>

namespace wm::wayland {

// What the compositor at WAYLAND_DISPLAY offers, from one registry
// round trip on a connection of our own (beside the X11 one).
struct WaylandGlobals {
    bool connected = false;
    QStringList interfaces;  // every global's interface name

    bool Offers(const char* interface) const { return interfaces.contains(QLatin1String(interface)); }
};

// `display` as for wl_display_connect: a socket name, or null for WAYLAND_DISPLAY.
WaylandGlobals ProbeWaylandGlobals(const char* display = nullptr);

}  // namespace wm::wayland
