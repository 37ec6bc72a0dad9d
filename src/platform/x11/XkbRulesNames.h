#pragma once

#include <QByteArray>

#include <optional>

namespace wm::x11 {

// The keyboard layout names the X server announces (the root window's
// _XKB_RULES_NAMES: rules, model, layout, variant and options, each ended by
// a NUL), on a connection of its own; nothing without a display or property.
std::optional<QByteArray> XkbRulesNames();

}  // namespace wm::x11
