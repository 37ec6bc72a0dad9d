// The session report's decisions: environments and probe results in, the
// backend chosen for each kind and the words the user reads out.
#include "platform/session/SessionReport.h"
#include "platform/session/EvdevAccess.h"
#include "platform/session/HelperCommand.h"
#include "platform/session/QtPlatformChoice.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace wm::session;

// Builds a SessionEnvironment only from the given pairs, independent of the test process's own
// environment, with names and values taken as Latin-1. An empty list gives an environment with no
// variables at all.
SessionEnvironment Environment(std::initializer_list<std::pair<const char*, const char*>> variables)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : variables)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return SessionEnvironment::From(environment);
}

TEST(QtPlatform, XcbUnlessTheUserChoseAnother)
{
    struct Case {
        SessionEnvironment environment;
        const char* platform;
        bool setByUser;
        bool noXWayland;
        const char* why;
    };
    // By these rows, xcb is chosen unless QT_QPA_PLATFORM holds a value, which is then kept with
    // setByUser set. noXWayland is true only for the row with WAYLAND_DISPLAY and no DISPLAY.
    // Example: DISPLAY=:1 with XDG_SESSION_TYPE=wayland gives xcb, with a reason quoting
    // "DISPLAY=:1". The empty environment falls back to xcb as an "X11 session".
    const Case cases[] = {
        {Environment({{"DISPLAY", ":0"}}), "xcb", false, false, "X11 session"},
        {Environment({{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}), "xcb", false, false, "through XWayland"},
        // The login manager's word alone makes it a Wayland session too.
        {Environment({{"DISPLAY", ":1"}, {"XDG_SESSION_TYPE", "wayland"}}), "xcb", false, false, "DISPLAY=:1"},
        {Environment({{"WAYLAND_DISPLAY", "wayland-0"}}), "xcb", false, true, "no XWayland"},
        {Environment({{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}}), "wayland", true,
         false, "set in QT_QPA_PLATFORM"},
        {Environment({{"QT_QPA_PLATFORM", "offscreen"}}), "offscreen", true, false, "offscreen"},
        {Environment({}), "xcb", false, false, "X11 session"},
    };
    for (const Case& c : cases) {
        // The environment's text is printed with any failure, so the failing row can be told
        // apart.
        SCOPED_TRACE(c.environment.Text().toStdString());
        const QtPlatformChoice choice = ChooseQtPlatform(c.environment);
        EXPECT_EQ(choice.platform, QByteArray(c.platform));
        EXPECT_EQ(choice.setByUser, c.setByUser);
        EXPECT_EQ(choice.noXWayland, c.noXWayland);
        // The reason is checked by containment, so the wording around each phrase may change
        // without breaking the test.
        EXPECT_TRUE(choice.why.contains(QLatin1String(c.why))) << choice.why.toStdString();
    }
}

// This test changes the real process environment through qputenv and qunsetenv, so both variables
// are saved first and put back at the end. Only EXPECTs are used, so the end is always reached.
TEST(QtPlatform, ApplyingSetsTheVariableOnlyWhereTheUserDidNot)
{
    const QByteArray saved = qgetenv("QT_QPA_PLATFORM");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    // With WAYLAND_DISPLAY set and QT_QPA_PLATFORM unset, Apply chooses xcb and writes it into the
    // variable.
    qputenv("WAYLAND_DISPLAY", "wayland-test");
    qunsetenv("QT_QPA_PLATFORM");
    EXPECT_EQ(ApplyQtPlatform().platform, QByteArray("xcb"));
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));
    // AppliedQtPlatform returns the choice Apply made. setByUser therefore stays false, even
    // though the variable now holds xcb.
    EXPECT_FALSE(AppliedQtPlatform().setByUser) << "the choice as made, not the variable it set";
    qputenv("QT_QPA_PLATFORM", "wayland");
    // Once a value is present before the call, Apply keeps it and reports it as set by the user.
    EXPECT_TRUE(ApplyQtPlatform().setByUser);
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("wayland"));
    qputenv("QT_QPA_PLATFORM", saved);
    // WAYLAND_DISPLAY is unset again if it was absent before, and otherwise gets its former value
    // back.
    if (wayland.isNull())
        qunsetenv("WAYLAND_DISPLAY");
    else
        qputenv("WAYLAND_DISPLAY", wayland);
}

// Arguments in order: X server answers, Wayland connected, ext offered, wlr offered, evdev way,
// event-device reader present. The platform reason and the helper path are fixed for every call.
SessionProbes Probes(bool xServer, bool wayland, bool ext, bool wlr, EvdevAccess::Way evdev, bool reader)
{
    SessionProbes probes;
    probes.platform.why = QStringLiteral("xcb");
    probes.xServer = xServer;
    probes.waylandConnected = wayland;
    probes.extDataControl = ext;
    probes.wlrDataControl = wlr;
    probes.evdev.way = evdev;
    // The detail follows the way, because report lines quote it. Helper gives the helper path,
    // Direct gives the event3 sentence, and any other way gives "no readable device".
    probes.evdev.detail = evdev == EvdevAccess::Way::Helper ? QStringLiteral("/opt/wm/wordmere-input-helper")
                          : evdev == EvdevAccess::Way::Direct
                              ? QStringLiteral("/dev/input/event3 is a keyboard this user can read")
                              : QStringLiteral("no readable device");
    probes.evdevReader = reader;
    // This path lies outside the package's own folder. The expected fix is therefore the chgrp and
    // chmod pair, not the package command.
    probes.helper = QStringLiteral("/opt/wm/wordmere-input-helper");
    return probes;
}

// The package's helper is enabled through the package's own question, so
// that the choice survives upgrades; any other copy by hand.
TEST(HelperCommand, ThePackagesCopyThroughItsQuestionOthersByHand)
{
    // A helper in the package's library folder gets the package's reconfigure command.
    EXPECT_EQ(HelperEnableCommand(QStringLiteral("/usr/lib/wordmere/wordmere-input-helper")),
              QStringLiteral("sudo dpkg-reconfigure wordmere"));
    // A path that reaches the same folder through ".." counts too, so the check works on the
    // resolved path rather than the literal string.
    EXPECT_EQ(HelperEnableCommand(QStringLiteral("/usr/lib/wordmere/../wordmere/wordmere-input-helper")),
              QStringLiteral("sudo dpkg-reconfigure wordmere"));
    // Any other location gets chgrp to input and then setgid, with the given path inserted in both
    // commands.
    EXPECT_EQ(HelperEnableCommand(QStringLiteral("/home/me/wm/build/bin/wordmere-input-helper")),
              QStringLiteral("sudo chgrp input /home/me/wm/build/bin/wordmere-input-helper && "
                             "sudo chmod g+s /home/me/wm/build/bin/wordmere-input-helper"));
}

TEST(SessionReport, EachKindGetsTheFirstBackendThatWorksHereAndTheReasonsForTheOthers)
{
    using Way = EvdevAccess::Way;
    const SessionEnvironment x11 = Environment({{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}});
    const SessionEnvironment gnome = Environment({{"DISPLAY", ":0"},
                                                  {"WAYLAND_DISPLAY", "wayland-0"},
                                                  {"XDG_SESSION_TYPE", "wayland"},
                                                  {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}});
    const SessionEnvironment kde = Environment(
        {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_CURRENT_DESKTOP", "KDE"}, {"KDE_SESSION_VERSION", "5"}});
    const SessionEnvironment sway =
        Environment({{"DISPLAY", ":2"}, {"WAYLAND_DISPLAY", "wayland-1"}, {"SWAYSOCK", "/run/user/1000/sway-ipc.sock"}});
    const SessionEnvironment weston = Environment({{"DISPLAY", ":3"}, {"WAYLAND_DISPLAY", "wayland-0"}});
    // No DISPLAY at all, which the report writes as DISPLAY=(unset) in the expected XInput2
    // reason.
    const SessionEnvironment noXWayland = Environment({{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_CURRENT_DESKTOP", "sway"}});

    struct Case {
        const char* name;
        SessionEnvironment environment;
        SessionProbes probes;
        InputBackend input;
        ClipboardBackend clipboard;
        PointerBackend pointer;
        // Words each line must hold: input, clipboard, pointer.
        std::array<QStringList, 3> says;
        // Whether KeysUnseenNotice must return text for this row.
        bool notice;
    };
    // Evdev is chosen when the helper works, or when devices are readable and this build has a
    // reader. Direct access without a reader keeps XInput2WhileFocused. With both data control
    // protocols, ext wins over wlr. An empty word list checks nothing for that line. The notice is
    // expected exactly in the rows whose input is XInput2WhileFocused or None. "Wayland connection
    // refused" keeps the sway environment but reports no connection, so the data-control reasons
    // quote WAYLAND_DISPLAY=wayland-1.
    const Case cases[] = {
        {"X11 session",
         x11,
         Probes(true, false, false, false, Way::None, false),
         InputBackend::XInput2,
         ClipboardBackend::X11,
         PointerBackend::X11,
         {QStringList{"in use XInput2, whatever window", "not available: evdev (no readable device)"},
          QStringList{"in use X11 CLIPBOARD", "data control (not a Wayland session)"}, QStringList{"in use X11 pointer"}},
         false},
        {"X11 session, evdev readable",
         x11,
         Probes(true, false, false, false, Way::Direct, true),
         InputBackend::XInput2,
         ClipboardBackend::X11,
         PointerBackend::X11,
         {QStringList{"in use XInput2", "also available: evdev (/dev/input/event3 is a keyboard this user can read)"},
          QStringList{}, QStringList{}},
         false},
        {"GNOME, no evdev",
         gnome,
         Probes(true, true, false, false, Way::None, true),
         InputBackend::XInput2WhileFocused,
         ClipboardBackend::X11,
         PointerBackend::X11OverXWindowsElseCentre,
         {QStringList{"only while an X11 window has the focus", "fix: let the helper read keyboards",
                      "sudo chgrp input /opt/wm/wordmere-input-helper && sudo chmod g+s /opt/wm/wordmere-input-helper",
                      "\"wordmere --gesture\"", "\"GNOME on Xorg\""},
          QStringList{"X11 CLIPBOARD through XWayland (GNOME answers",
                      "ext-data-control-v1 (the compositor does not offer it)",
                      "zwlr_data_control_manager_v1 (the compositor does not offer it)"},
          QStringList{"else the centre of the primary screen", "fix: none needed"}},
         true},
        {"GNOME, helper installed",
         gnome,
         Probes(true, true, false, false, Way::Helper, true),
         InputBackend::Evdev,
         ClipboardBackend::X11,
         PointerBackend::X11OverXWindowsElseCentre,
         {QStringList{"in use evdev through /opt/wm/wordmere-input-helper",
                      "also available: XInput2 (only while an X11 window has the focus)"},
          QStringList{}, QStringList{}},
         false},
        {"GNOME, devices readable but no reader in this build",
         gnome,
         Probes(true, true, false, false, Way::Direct, false),
         InputBackend::XInput2WhileFocused,
         ClipboardBackend::X11,
         PointerBackend::X11OverXWindowsElseCentre,
         {QStringList{"evdev (/dev/input/event3 is a keyboard this user can read) (this build has no event-device reader)"},
          QStringList{}, QStringList{}},
         true},
        {"KDE with wlr data control",
         kde,
         Probes(true, true, false, true, Way::None, true),
         InputBackend::XInput2WhileFocused,
         ClipboardBackend::WlrDataControl,
         PointerBackend::X11OverXWindowsElseCentre,
         {QStringList{},
          QStringList{"in use zwlr_data_control_manager_v1 on Wordmere's own Wayland connection",
                      "also available: X11 CLIPBOARD (only while an X11 window has the focus)",
                      "ext-data-control-v1 (the compositor does not offer it)"},
          QStringList{}},
         true},
        {"sway with both: ext first",
         sway,
         Probes(true, true, true, true, Way::Direct, true),
         InputBackend::Evdev,
         ClipboardBackend::ExtDataControl,
         PointerBackend::X11OverXWindowsElseCentre,
         {QStringList{"in use evdev (/dev/input/event3 is a keyboard this user can read)"},
          QStringList{"in use ext-data-control-v1 on", "also available: zwlr_data_control_manager_v1"}, QStringList{}},
         false},
        {"a compositor without data control",
         weston,
         Probes(true, true, false, false, Way::None, true),
         InputBackend::XInput2WhileFocused,
         ClipboardBackend::X11WhileFocused,
         PointerBackend::X11OverXWindowsElseCentre,
         {QStringList{},
          QStringList{"in use X11 CLIPBOARD, only while an X11 window has the focus",
                      "fix: use a desktop whose compositor offers data control"},
          QStringList{}},
         true},
        {"Wayland connection refused",
         sway,
         Probes(true, false, false, false, Way::None, true),
         InputBackend::XInput2WhileFocused,
         ClipboardBackend::X11WhileFocused,
         PointerBackend::X11OverXWindowsElseCentre,
         {QStringList{}, QStringList{"ext-data-control-v1 (no Wayland connection at WAYLAND_DISPLAY=wayland-1)"},
          QStringList{}},
         true},
        {"no XWayland",
         noXWayland,
         Probes(false, true, false, true, Way::None, true),
         InputBackend::None,
         ClipboardBackend::WlrDataControl,
         PointerBackend::ScreenCentre,
         {QStringList{"input: in use none", "XInput2 (no X server answers at DISPLAY=(unset))"}, QStringList{},
          QStringList{"in use the centre of the primary screen", "X11 pointer (no X server)"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SessionReport report = BuildSessionReport(c.environment, c.probes);
        EXPECT_EQ(report.input, c.input);
        EXPECT_EQ(report.clipboard, c.clipboard);
        EXPECT_EQ(report.pointer, c.pointer);
        // With the keymap left as Probes sets it, every row gives three lines, in the order input,
        // clipboard, pointer.
        ASSERT_EQ(report.lines.size(), 3);
        const char* kinds[] = {"input: ", "clipboard: ", "pointer position: "};
        for (int i = 0; i < 3; ++i) {
            const QString line = report.lines[i].Text();
            EXPECT_TRUE(line.startsWith(QLatin1String(kinds[i]))) << line.toStdString();
            // Each kind's explanation, including alternatives and fixes, stays within its one
            // line.
            EXPECT_FALSE(line.contains(u'\n'));
            for (const QString& words : c.says[i])
                EXPECT_TRUE(line.contains(words)) << line.toStdString() << "\n  lacks: " << words.toStdString();
        }
        const QString notice = KeysUnseenNotice(report);
        EXPECT_EQ(!notice.isEmpty(), c.notice) << notice.toStdString();
        // The whole report: the session's variables first, one line per kind.
        const QStringList text = report.Text().split(u'\n', Qt::SkipEmptyParts);
        // Five pieces: the session line, the platform line and the three kind lines.
        // SkipEmptyParts drops the empty piece after a trailing newline.
        ASSERT_EQ(text.size(), 5);
        EXPECT_TRUE(text[0].startsWith(QLatin1String("session: XDG_SESSION_TYPE=")));
        // Every listed variable is named, even where the environment lacks it, as in the row
        // without XWayland.
        for (const char* variable : {"XDG_CURRENT_DESKTOP=", "KDE_SESSION_VERSION=", "SWAYSOCK=",
                                     "HYPRLAND_INSTANCE_SIGNATURE=", "WAYLAND_DISPLAY=", "DISPLAY="})
            EXPECT_TRUE(text[0].contains(QLatin1String(variable))) << variable;
        EXPECT_TRUE(text[1].startsWith(QLatin1String("platform: ")));
    }
}

TEST(SessionReport, WithEvdevAKeymapLineSaysWhereTheLettersComeFrom)
{
    using Origin = SessionProbes::Keymap::Origin;
    const SessionEnvironment sway =
        Environment({{"DISPLAY", ":2"}, {"WAYLAND_DISPLAY", "wayland-1"}, {"SWAYSOCK", "/run/user/1000/sway-ipc.sock"}});
    // These two reasons serve both as probe input and as expected text, so the report must quote
    // unavailable origins verbatim.
    const QString noDevice = QStringLiteral("XWayland's keyboard device (the X server has no XKB extension)");
    const QString noNames = QStringLiteral("the X server's rules names (the X server announces none)");
    const struct {
        Origin origin;
        QStringList unavailable;
        QStringList says;
    } cases[] = {
        {Origin::XWaylandDevice, {}, {"keymap: in use XWayland's keyboard device, followed as the layout changes"}},
        {Origin::RulesNames,
         {noDevice},
         {"keymap: in use the X server's rules names", "not available: " + noDevice,
          "fix: restart Wordmere after a change of keyboard layout"}},
        {Origin::Defaults,
         {noDevice, noNames},
         {"keymap: in use libxkbcommon's defaults", noDevice + "; " + noNames, "fix: set XKB_DEFAULT_LAYOUT"}},
        {Origin::None, {noDevice, noNames}, {"keymap: in use none: every key is named by its place"}},
    };
    for (const auto& c : cases) {
        // Readable devices with a reader make input Evdev, which adds the keymap as a fourth line.
        SessionProbes probes = Probes(true, true, true, true, EvdevAccess::Way::Direct, true);
        // Per case, the unavailable origins appear after "not available: ", joined by "; " when
        // there are two.
        probes.keymap = {c.origin, c.unavailable};
        const SessionReport report = BuildSessionReport(sway, probes);
        ASSERT_EQ(report.lines.size(), 4);
        const QString line = report.lines[3].Text();
        for (const QString& words : c.says)
            EXPECT_TRUE(line.contains(words)) << line.toStdString() << "\n  lacks: " << words.toStdString();
        // Every origin except the XWayland device gets a fix, since only that one is followed as
        // the layout changes.
        EXPECT_EQ(line.contains(QLatin1String("fix: ")), c.origin != Origin::XWaylandDevice) << line.toStdString();
        // The keymap line also appears in the whole report, followed by its newline.
        EXPECT_TRUE(report.Text().contains(line + u'\n'));
    }
    // Where the keys are not read from the event devices, their keymap is
    // not the question.
    SessionProbes focused = Probes(true, true, true, true, EvdevAccess::Way::None, true);
    // With Way::None, the keymap origin alone adds no line.
    focused.keymap.origin = Origin::RulesNames;
    EXPECT_EQ(BuildSessionReport(sway, focused).lines.size(), 3);
}

TEST(SessionReport, TheNoticeNamesTheDesktopAndTheThreeWaysOut)
{
    const SessionEnvironment gnome =
        Environment({{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_CURRENT_DESKTOP", "GNOME"}});
    const QString notice =
        KeysUnseenNotice(BuildSessionReport(gnome, Probes(true, true, false, false, EvdevAccess::Way::None, true)));
    // The desktop name comes from XDG_CURRENT_DESKTOP and goes into the notice's first sentence.
    EXPECT_TRUE(notice.startsWith(QLatin1String("Wordmere cannot see Ctrl+C+C in this GNOME Wayland session.")))
        << notice.toStdString();
    for (const char* way : {"wordmere-input-helper", "\"wordmere --gesture\"", "X11 session"})
        EXPECT_TRUE(notice.contains(QLatin1String(way))) << way;
    // Without XDG_CURRENT_DESKTOP, the sentence simply leaves out the desktop's name.
    const SessionEnvironment unnamed = Environment({{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}});
    EXPECT_TRUE(KeysUnseenNotice(BuildSessionReport(unnamed, Probes(true, true, false, false, EvdevAccess::Way::None, true)))
                    .startsWith(QLatin1String("Wordmere cannot see Ctrl+C+C in this Wayland session.")));
}

}  // namespace

TEST(SessionReport, WithoutTheKeysUnderWaylandTheGlobalShortcutsPortalIsNamedAsAWayIn)
{
    const SessionEnvironment gnome = Environment({{"DISPLAY", ":0"},
                                                  {"WAYLAND_DISPLAY", "wayland-0"},
                                                  {"XDG_SESSION_TYPE", "wayland"},
                                                  {"XDG_CURRENT_DESKTOP", "GNOME"}});
    const SessionEnvironment x11 = Environment({{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}});
    const struct {
        const char* name;
        SessionEnvironment environment;
        EvdevAccess::Way evdev;
        bool portal;
        QStringList says;
        QStringList saysNot;
    } cases[] = {
        {"portal on the bus",
         gnome,
         EvdevAccess::Way::None,
         true,
         {"also available: the global-shortcuts portal, where the desktop offers it",
          "Wordmere asks it for Ctrl+Alt+C, which does what \"wordmere --gesture\" does",
          "or confirm the shortcut Wordmere asks for in the desktop's dialog (the global-shortcuts portal)"},
         {}},
        {"no portal",
         gnome,
         EvdevAccess::Way::None,
         false,
         {"the global-shortcuts portal (no desktop portal on the session bus)"},
         {"confirm the shortcut"}},
        // The keys are seen: nothing to ask of the portal.
        {"evdev", gnome, EvdevAccess::Way::Helper, true, {}, {"portal"}},
        {"X11", x11, EvdevAccess::Way::None, true, {}, {"portal"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Wayland is connected and neither data control protocol is offered. Only the evdev way
        // and the portal flag vary per case.
        SessionProbes probes = Probes(true, true, false, false, c.evdev, true);
        probes.desktopPortal = c.portal;
        const SessionReport report = BuildSessionReport(c.environment, probes);
        // The report carries the probe's portal flag unchanged, whether or not the input line
        // mentions the portal.
        EXPECT_EQ(report.desktopPortal, c.portal);
        // The input line is the first of the report's lines.
        const QString input = report.lines.first().Text();
        for (const QString& words : c.says)
            EXPECT_TRUE(input.contains(words)) << input.toStdString() << "\n  lacks: " << words.toStdString();
        // When the keys are seen, through evdev or an X11 session, the word "portal" must be
        // absent from the input line altogether.
        for (const QString& words : c.saysNot)
            EXPECT_FALSE(input.contains(words)) << input.toStdString() << "\n  has: " << words.toStdString();
    }
}

TEST(SessionReport, TheNoticeNamesTheShortcutThePortalBound)
{
    const SessionEnvironment kde =
        Environment({{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_CURRENT_DESKTOP", "KDE"}});
    SessionProbes probes = Probes(true, true, false, true, EvdevAccess::Way::None, true);
    probes.desktopPortal = true;
    const SessionReport report = BuildSessionReport(kde, probes);
    // With a bound shortcut, the notice tells the user to press it in place of the second C and
    // points to the session details command.
    EXPECT_EQ(KeysUnseenNotice(report, QStringLiteral("Meta+Shift+D")),
              QStringLiteral("Wordmere cannot see Ctrl+C+C in this KDE Wayland session. After copying, press "
                             "Meta+Shift+D (the shortcut the desktop bound for Wordmere) instead of the second C. "
                             "Details: wordmere-input-monitor --session"));
    // Without a bound shortcut, the notice suggests binding a desktop shortcut to the gesture
    // command instead.
    EXPECT_TRUE(KeysUnseenNotice(report).contains(QLatin1String("bind a desktop shortcut to \"wordmere --gesture\"")));
    // The keys are seen: no notice, whatever the portal did.
    probes.evdev.way = EvdevAccess::Way::Direct;
    // With Direct access the keys are seen, so the notice is empty even when a shortcut is passed.
    EXPECT_TRUE(KeysUnseenNotice(BuildSessionReport(kde, probes), QStringLiteral("Meta+Shift+D")).isEmpty());
}
