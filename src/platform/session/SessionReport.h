#pragma once

#include "platform/session/EvdevAccess.h"
#include "platform/session/QtPlatformChoice.h"
#include "platform/session/SessionEnvironment.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wm::session {

// What the probes found at start-up.
struct SessionProbes {
    QtPlatformChoice platform;
    // The desktop portal (org.freedesktop.portal.Desktop) is on the session
    // bus: it may hand out global shortcuts.
    bool desktopPortal = false;
    bool xServer = false;  // the X server in DISPLAY answered
    // Our own Wayland connection and the globals its registry announced.
    bool waylandConnected = false;
    bool extDataControl = false;  // ext_data_control_manager_v1
    bool wlrDataControl = false;  // zwlr_data_control_manager_v1
    EvdevAccess evdev;
    // This build has a keyboard reader on the event devices.
    bool evdevReader = false;
    QString helper;  // the helper's path, for the fix
    // Where the event-device reader's keymap comes from (probed where that
    // reader is in use).
    struct Keymap {
        enum class Origin { NotProbed, XWaylandDevice, RulesNames, Defaults, None };
        Origin origin = Origin::NotProbed;
        QStringList unavailable;  // the better origins passed over: "name (why)"
    } keymap;
};

enum class InputBackend { XInput2, XInput2WhileFocused, Evdev, None };
enum class ClipboardBackend { X11, ExtDataControl, WlrDataControl, X11WhileFocused, None };
enum class PointerBackend { X11, X11OverXWindowsElseCentre, ScreenCentre };

// One backend kind (input, clipboard, pointer position): the one in use, the
// others that would work here, those that would not and why, and what the
// user can do about it.
struct ReportLine {
    QString kind;
    QString inUse;
    QStringList available;
    QStringList unavailable;  // "name (why)"
    QString fix;              // "" when nothing needs doing
    QString Text() const;
};

struct SessionReport {
    SessionEnvironment environment;
    QString platform;  // the toolkit platform line
    InputBackend input = InputBackend::None;
    // Where the keys are not seen, a global shortcut is asked of the portal.
    bool desktopPortal = false;
    ClipboardBackend clipboard = ClipboardBackend::None;
    PointerBackend pointer = PointerBackend::ScreenCentre;
    QList<ReportLine> lines;  // input, clipboard, pointer position; the keymap with evdev

    // Ctrl+C+C is seen while other programs have the focus.
    bool KeysSeenUnfocused() const { return input == InputBackend::XInput2 || input == InputBackend::Evdev; }
    // "session: ...", "platform: ...", then one line per backend kind.
    QString Text() const;
};

SessionReport BuildSessionReport(const SessionEnvironment& environment, const SessionProbes& probes);

// The names the report and the backends use.
QString BackendName(ClipboardBackend backend);

// The tray notice for a session where the keys are not seen (empty
// otherwise). `portalTrigger`: the keys of the shortcut the global-shortcuts
// portal bound for the gesture, as the desktop names them ("" for none).
QString KeysUnseenNotice(const SessionReport& report, const QString& portalTrigger = QString());

// The shortcut asked of the global-shortcuts portal: its id, what the
// desktop's dialog says it does, and the keys suggested (portal syntax).
inline const QString kPortalGestureId = QStringLiteral("gesture");
inline const QString kPortalGestureDescription =
    QStringLiteral("Look up, translate or speak the copied text (as the second C of Ctrl+C+C)");
inline const QString kPortalGestureTrigger = QStringLiteral("CTRL+ALT+c");

}  // namespace wm::session
