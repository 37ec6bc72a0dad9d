#pragma once

#include <QDBusConnection>

#include <optional>

namespace wm {

// The desktop's colour-scheme preference from the settings portal
// (org.freedesktop.portal.Settings, setting org.freedesktop.appearance
// color-scheme): 0 no preference, 1 prefer dark, 2 prefer light. Nothing
// when no portal answers on `bus` within `timeoutMs` (none running, none
// installed, or one without the setting). Asks ReadOne, and Read of
// portals older than it.
std::optional<quint32> ReadPortalColourScheme(const QDBusConnection& bus, int timeoutMs = 1000);

}  // namespace wm
