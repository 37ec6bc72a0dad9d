#pragma once

#include "platform/evdev/EvdevKeymapSource.h"

#include <memory>

namespace wm::x11 {

// The evdev keyboards' keymap from the X server (XWayland under Wayland):
// its core keyboard device's keymap, followed as it changes, else the
// layout names of its root window's _XKB_RULES_NAMES.
std::unique_ptr<evdev::KeymapSource> CreateKeymapSource();

}  // namespace wm::x11
