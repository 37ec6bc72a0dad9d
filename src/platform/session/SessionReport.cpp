/*
 * Turns the probes into the backends the programs will use and a readable report of them.
 * BuildSessionReport runs one builder per backend kind. Each builder writes its choice through an
 * out-parameter into the report and returns a ReportLine giving the choice, the alternatives that
 * work, those that don't with reasons, and a fix. On X11 the preference is XInput2 and the X
 * clipboard. On Wayland it is evdev for input; for the clipboard, GNOME's XWayland clipboard, then
 * data control, with focus-limited X11 as the last resort. KeysUnseenNotice later reads the chosen
 * input backend to word the tray notice.
 */
#include "platform/session/SessionReport.h"

#include "platform/session/HelperCommand.h"

namespace wm::session {

namespace {

const QString kXInput = QStringLiteral("XInput2");
const QString kX11Clipboard = QStringLiteral("X11 CLIPBOARD");

// Helper access names the helper's path ("evdev through <path>"); direct and none put the detail
// in brackets.
QString evdevName(const EvdevAccess& access)
{
    return access.way == EvdevAccess::Way::Helper ? QStringLiteral("evdev through %1").arg(access.detail)
                                                  : QStringLiteral("evdev (%1)").arg(access.detail);
}

// Worded for the not-available column. A None probe gives its own reason; readable devices can
// only land here because evdevReader is false.
QString evdevUnavailable(const SessionProbes& probes)
{
    if (probes.evdev.way == EvdevAccess::Way::None)
        return QStringLiteral("evdev (%1)").arg(probes.evdev.detail);
    return QStringLiteral("%1 (this build has no event-device reader)").arg(evdevName(probes.evdev));
}

// The fix for a Wayland session whose keys go unseen: the enable command for this helper path,
// then the portal route only when the bus had a portal, then the shortcut and X11-session routes.
QString helperFix(const QString& helper, bool portal)
{
    return QStringLiteral("let the helper read keyboards (it passes on only the keys Wordmere uses): "
                          "%1; %2or bind a desktop shortcut to "
                          "\"wordmere --gesture\" and press it after copying; or log in to an X11 session "
                          "(\"GNOME on Xorg\", \"Plasma (X11)\")")
        .arg(HelperEnableCommand(helper),
             portal ? QStringLiteral("or confirm the shortcut Wordmere asks for in the desktop's dialog "
                                     "(the global-shortcuts portal) and press it after copying; ")
                    : QString());
}

// The desktop portal's global shortcuts: a shortcut that reaches Wordmere
// whatever window has the focus, bound by the user in the desktop's dialog.
void portalWay(const SessionProbes& probes, ReportLine& line)
{
    if (probes.desktopPortal)
        line.available << QStringLiteral("the global-shortcuts portal, where the desktop offers it (KDE Plasma 5.27+, "
                                         "Hyprland, GNOME 48+): Wordmere asks it for Ctrl+Alt+C, which does what "
                                         "\"wordmere --gesture\" does");
    else
        line.unavailable << QStringLiteral("the global-shortcuts portal (no desktop portal on the session bus)");
}

ReportLine inputLine(const SessionEnvironment& environment, const SessionProbes& probes, InputBackend& backend)
{
    // Aggregate order: kind, inUse, available, unavailable, fix.
    ReportLine line{QStringLiteral("input"), {}, {}, {}, {}};
    // Usable needs both a way in and a reader in this build.
    const bool evdevUsable = probes.evdev.way != EvdevAccess::Way::None && probes.evdevReader;
    // Built once for every branch below; an empty DISPLAY prints as "(unset)".
    const QString noX = QStringLiteral("%1 (no X server answers at DISPLAY=%2)")
                            .arg(kXInput, environment.display.isEmpty() ? QStringLiteral("(unset)") : environment.display);
    // On X11, XInput2 sees keys whatever window has the focus, so it wins and evdev is only listed
    // as an alternative.
    if (!environment.Wayland()) {
        if (probes.xServer) {
            backend = InputBackend::XInput2;
            line.inUse = QStringLiteral("XInput2, whatever window has the focus");
        } else {
            line.unavailable << noX;
        }
        if (evdevUsable)
            line.available << evdevName(probes.evdev);
        else
            line.unavailable << evdevUnavailable(probes);
        // Still None only when the X server did not answer. This relies on the caller passing a
        // backend that starts at None, as SessionReport's default does.
        if (backend == InputBackend::None)
            line.fix = QStringLiteral("start Wordmere inside the desktop session");
        return line;
    }
    // On Wayland, evdev is preferred because XWayland sees only keys typed into X11 windows.
    // Returning here skips the portal entry and the fix.
    if (evdevUsable) {
        backend = InputBackend::Evdev;
        line.inUse = evdevName(probes.evdev);
        if (probes.xServer)
            line.available << QStringLiteral("XInput2 (only while an X11 window has the focus)");
        else
            line.unavailable << noX;
        return line;
    }
    // Neither route below sees keys everywhere, so the line always gets the portal entry and a
    // fix, even when focus-limited XInput2 is in use.
    if (probes.xServer) {
        backend = InputBackend::XInput2WhileFocused;
        line.inUse = QStringLiteral("XInput2, only while an X11 window has the focus (XWayland gets no keys "
                                    "typed into Wayland windows)");
    } else {
        line.unavailable << noX;
    }
    line.unavailable << evdevUnavailable(probes);
    portalWay(probes, line);
    line.fix = helperFix(probes.helper, probes.desktopPortal);
    return line;
}

ReportLine clipboardLine(const SessionEnvironment& environment, const SessionProbes& probes, ClipboardBackend& backend)
{
    ReportLine line{QStringLiteral("clipboard"), {}, {}, {}, {}};
    // On X11 it is the X clipboard or nothing; data control is listed as unavailable because it
    // needs Wayland.
    if (!environment.Wayland()) {
        if (probes.xServer) {
            backend = ClipboardBackend::X11;
            line.inUse = kX11Clipboard;
        } else {
            line.unavailable << QStringLiteral("%1 (no X server)").arg(kX11Clipboard);
            line.fix = QStringLiteral("start Wordmere inside the desktop session");
        }
        line.unavailable << QStringLiteral("data control (not a Wayland session)");
        return line;
    }
    // The data-control protocols, on a Wayland connection of our own.
    QStringList dataControl;
    // Tries ext before wlr, so when both are offered ext becomes the backend and wlr an
    // alternative. For example, if the connection is up, ext is offered and wlr is not:
    // dataControl = [ext], backend = ExtDataControl, and wlr gets an unavailable entry with its
    // reason.
    for (const auto& [kind, offered] : {std::pair{ClipboardBackend::ExtDataControl, probes.extDataControl},
                                        std::pair{ClipboardBackend::WlrDataControl, probes.wlrDataControl}}) {
        const QString name = BackendName(kind);
        if (!probes.waylandConnected) {
            line.unavailable << QStringLiteral("%1 (no Wayland connection at WAYLAND_DISPLAY=%2)")
                                    .arg(name, environment.waylandDisplay.isEmpty() ? QStringLiteral("(unset)")
                                                                                    : environment.waylandDisplay);
        } else if (!offered) {
            line.unavailable << QStringLiteral("%1 (the compositor does not offer it)").arg(name);
        } else {
            dataControl << name;
            // Only the first protocol offered becomes the backend; like the input line, this
            // relies on a None start.
            if (backend == ClipboardBackend::None)
                backend = kind;
        }
    }
    // GNOME's compositor answers X11 programs for the Wayland programs'
    // clipboard whatever has the focus; the others only while an X11 window
    // has it.
    if (probes.xServer && environment.Gnome()) {
        // Overrides any data-control choice made above and demotes those protocols to
        // alternatives.
        backend = ClipboardBackend::X11;
        line.inUse = QStringLiteral("%1 through XWayland (GNOME answers for Wayland programs)").arg(kX11Clipboard);
        line.available << dataControl;
        return line;
    }
    if (backend != ClipboardBackend::None) {
        // dataControl is non-empty here, because backend is set only where a name is appended. Its
        // first entry is the protocol chosen above, and the rest stay alternatives.
        line.inUse = QStringLiteral("%1 on Wordmere's own Wayland connection").arg(dataControl.takeFirst());
        line.available << dataControl;
        if (probes.xServer)
            line.available << QStringLiteral("%1 (only while an X11 window has the focus)").arg(kX11Clipboard);
        return line;
    }
    // Last resort: the focus-limited X clipboard, with a fix that points to desktops offering
    // more.
    if (probes.xServer) {
        backend = ClipboardBackend::X11WhileFocused;
        line.inUse = QStringLiteral("%1, only while an X11 window has the focus").arg(kX11Clipboard);
    } else {
        line.unavailable << QStringLiteral("%1 (no XWayland)").arg(kX11Clipboard);
    }
    line.fix = QStringLiteral("use a desktop whose compositor offers data control (KDE Plasma, sway, Hyprland) "
                              "or GNOME, or log in to an X11 session");
    return line;
}

ReportLine pointerLine(const SessionEnvironment& environment, const SessionProbes& probes, PointerBackend& backend)
{
    ReportLine line{QStringLiteral("pointer position"), {}, {}, {}, {}};
    // Only an X11 session with a live server gets an unqualified X11 pointer and no fix.
    if (probes.xServer && !environment.Wayland()) {
        backend = PointerBackend::X11;
        line.inUse = QStringLiteral("X11 pointer");
        return line;
    }
    // Under Wayland the X11 pointer is known only over X11 windows; otherwise the position falls
    // back to the screen centre.
    if (probes.xServer) {
        backend = PointerBackend::X11OverXWindowsElseCentre;
        line.inUse = QStringLiteral("X11 pointer while it is over an X11 window, else the centre of the primary "
                                    "screen");
    } else {
        backend = PointerBackend::ScreenCentre;
        line.inUse = QStringLiteral("the centre of the primary screen");
        line.unavailable << QStringLiteral("X11 pointer (no X server)");
    }
    line.unavailable << QStringLiteral("compositor pointer providers (not built yet)");
    line.fix = QStringLiteral("none needed: the pick menu opens in the middle of the screen");
    return line;
}

// Which keymap names the letter keys read from the event devices.
ReportLine keymapLine(const SessionProbes& probes)
{
    using Origin = SessionProbes::Keymap::Origin;
    // The origins the reader passed over go straight into the unavailable column.
    ReportLine line{QStringLiteral("keymap"), {}, {}, probes.keymap.unavailable, {}};
    const QString setDefaults =
        QStringLiteral("set XKB_DEFAULT_LAYOUT (and XKB_DEFAULT_VARIANT, XKB_DEFAULT_OPTIONS) to your layout before "
                       "Wordmere starts");
    // Only the device origin follows layout changes. Rules names are a snapshot taken at start,
    // and defaults or no keymap call for the XKB_DEFAULT_* variables.
    switch (probes.keymap.origin) {
    case Origin::XWaylandDevice:
        line.inUse = QStringLiteral("XWayland's keyboard device, followed as the layout changes");
        break;
    case Origin::RulesNames:
        line.inUse = QStringLiteral("the X server's rules names, as they were at start");
        line.fix = QStringLiteral("restart Wordmere after a change of keyboard layout");
        break;
    case Origin::Defaults:
        line.inUse = QStringLiteral("libxkbcommon's defaults");
        line.fix = setDefaults;
        break;
    case Origin::None:
    // NotProbed shares None's wording, though BuildSessionReport never adds this line for it.
    case Origin::NotProbed:
        line.inUse = QStringLiteral("none: every key is named by its place on a US keyboard");
        line.fix = setDefaults;
        break;
    }
    return line;
}

}  // namespace

// Empty sections are left out and an empty inUse prints as "none". For example, "pointer position:
// in use X11 pointer" has no other sections.
QString ReportLine::Text() const
{
    QString text = kind + QStringLiteral(": in use ") + (inUse.isEmpty() ? QStringLiteral("none") : inUse);
    if (!available.isEmpty())
        text += QStringLiteral(" | also available: ") + available.join(QStringLiteral("; "));
    if (!unavailable.isEmpty())
        text += QStringLiteral(" | not available: ") + unavailable.join(QStringLiteral("; "));
    if (!fix.isEmpty())
        text += QStringLiteral(" | fix: ") + fix;
    return text;
}

QString SessionReport::Text() const
{
    // Every line, the last included, ends with a newline.
    QString text = QStringLiteral("session: ") + environment.Text() + u'\n';
    text += QStringLiteral("platform: ") + platform + u'\n';
    for (const ReportLine& line : lines)
        text += line.Text() + u'\n';
    return text;
}

// Both X11 variants share one name; None falls through to "none".
QString BackendName(ClipboardBackend backend)
{
    switch (backend) {
    case ClipboardBackend::X11:
    case ClipboardBackend::X11WhileFocused:
        return kX11Clipboard;
    case ClipboardBackend::ExtDataControl:
        return QStringLiteral("ext-data-control-v1");
    case ClipboardBackend::WlrDataControl:
        return QStringLiteral("zwlr_data_control_manager_v1");
    case ClipboardBackend::None:
        break;
    }
    return QStringLiteral("none");
}

// The three backend lines are always present, in the order input, clipboard, pointer. The keymap
// line follows only when evdev won and its keymap was probed.
SessionReport BuildSessionReport(const SessionEnvironment& environment, const SessionProbes& probes)
{
    SessionReport report;
    report.environment = environment;
    report.platform = probes.platform.why;
    report.desktopPortal = probes.desktopPortal;
    report.lines << inputLine(environment, probes, report.input) << clipboardLine(environment, probes, report.clipboard)
                 << pointerLine(environment, probes, report.pointer);
    if (report.input == InputBackend::Evdev && probes.keymap.origin != SessionProbes::Keymap::Origin::NotProbed)
        report.lines << keymapLine(probes);
    return report;
}

QString KeysUnseenNotice(const SessionReport& report, const QString& portalTrigger)
{
    // Silent on X11 and wherever input is XInput2 or Evdev, so on Wayland it speaks for
    // XInput2WhileFocused and None.
    if (report.KeysSeenUnfocused() || !report.environment.Wayland())
        return QString();
    // Takes the first entry of the desktop list, so "ubuntu:GNOME" gives "this ubuntu Wayland
    // session"; an empty list gives "this Wayland session".
    const QString desktop = report.environment.currentDesktop.section(u':', 0, 0);
    // With a shortcut bound through the portal, the notice points at those keys; otherwise it
    // lists the other routes.
    if (!portalTrigger.isEmpty())
        return QStringLiteral("Wordmere cannot see Ctrl+C+C in this %1Wayland session. After copying, press %2 "
                              "(the shortcut the desktop bound for Wordmere) instead of the second C. Details: "
                              "wordmere-input-monitor --session")
            .arg(desktop.isEmpty() ? QString() : desktop + u' ', portalTrigger);
    return QStringLiteral("Wordmere cannot see Ctrl+C+C in this %1Wayland session. Let wordmere-input-helper read "
                          "keyboards, bind a desktop shortcut to \"wordmere --gesture\", or log in to an X11 "
                          "session. Details: wordmere-input-monitor --session")
        .arg(desktop.isEmpty() ? QString() : desktop + u' ');
}

}  // namespace wm::session
