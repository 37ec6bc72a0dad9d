#pragma once

#include <QString>

#include <sys/types.h>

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
    QString detail;  // the device or the helper, or why neither
};

// `deviceFolder` holds the event devices (/dev/input); `helper` is the
// helper's path; `inputGroup` the group that owns the devices (-1 when the
// system has no such group).
EvdevAccess ProbeEvdevAccess(const QString& deviceFolder, const QString& helper, gid_t inputGroup);

// The same for this system: /dev/input, the helper beside the program and
// the group "input".
EvdevAccess ProbeEvdevAccess(const QString& helper);

}  // namespace wm::session
