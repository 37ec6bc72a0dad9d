#include "platform/wayland/WaylandGlobals.h"

#include <wayland-client.h>

namespace wm::wayland {

namespace {

void announced(void* data, wl_registry*, uint32_t, const char* interface, uint32_t)
{
    static_cast<WaylandGlobals*>(data)->interfaces << QString::fromLatin1(interface);
}

void removed(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kListener{announced, removed};

}  // namespace

WaylandGlobals ProbeWaylandGlobals(const char* display)
{
    WaylandGlobals globals;
    wl_display* connection = wl_display_connect(display);
    if (!connection)
        return globals;
    wl_registry* registry = wl_display_get_registry(connection);
    wl_registry_add_listener(registry, &kListener, &globals);
    globals.connected = wl_display_roundtrip(connection) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(connection);
    return globals;
}

}  // namespace wm::wayland
