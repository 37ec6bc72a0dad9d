#pragma once

#include <QString>

namespace wm::evdev {

// Whether the keyboard can be read through evdev in this session, and how.
struct EvdevAccess {
    enum class Mode {
        Direct,  // a keyboard node in the folder can be read by this user
        Helper,  // the input helper is installed with the group that can read them
        None,
    };
    Mode mode = Mode::None;
    // Plain words for a report: what was found, and for None why not.
    QString reason;
    // For None: what the user can do about it.
    QString fix;
};

// The helper's file: next to the program.
QString DefaultHelperPath();

// The setgid command a user (or packager) runs to let `helper` read the
// keyboards.
QString HelperEnableCommand(const QString& helper);

// Looks at `folder` (/dev/input) for a keyboard this user can read, then at
// `helper` for the input helper installed setgid to the group that owns the
// keyboards' nodes ("input"). Opens the nodes read-only for the question
// and closes them again.
EvdevAccess ProbeEvdevAccess(const QString& folder = QStringLiteral("/dev/input"),
                             const QString& helper = DefaultHelperPath());

// True in a Wayland session: WAYLAND_DISPLAY set, or XDG_SESSION_TYPE=wayland.
bool IsWaylandSession();

}  // namespace wm::evdev
