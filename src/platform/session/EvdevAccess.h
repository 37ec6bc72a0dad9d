#pragma once

#include <QString>

namespace wm::session {

// Whether this user can have the keyboards read below the display server
// (the kernel's event devices), which sees keys whatever window has the
// focus, also under Wayland.
struct EvdevAccess {
    enum class Way {
        None,
        Direct,  // an event device is readable by this process
        Helper,  // the helper beside the program may read them (group input, setgid)
    };
    Way way = Way::None;
    QString detail;  // the device found readable, the helper, or why neither
};

}  // namespace wm::session
