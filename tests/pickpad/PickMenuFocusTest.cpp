// The pick menu on desktops whose window managers hand out the focus and keep
// a taskbar: the program the text was copied from keeps the focus while the
// menu shows, is hovered, clicked and closes, every key typed meanwhile
// reaches it, and the menu never has a taskbar or pager entry. Each case runs
// on an X server of its own with one window manager.
//
// With WORDMERE_PROGRAM_FOLDER set, the pick menu of that folder (an
// installed copy) is tried instead of the built one.
#include "core/IniFile.h"
#include "core/SettingsFolder.h"

#include "DesktopDriver.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// An Xvfb of its own with one window manager, ended with the object.
class OwnDesktop {
public:
    // Only stores the window manager's name; display_ stays null until start() succeeds, so
    // display(), rootWindow(), atom(), windows(), focus() and title() all need a successful
    // start() first.
    explicit OwnDesktop(const QString& windowManager) : wmName_(windowManager) {}
    ~OwnDesktop()
    {
        // The display connection is closed before either process is stopped, and the initializer
        // list stops the window manager before Xvfb, so the window manager ends while its server
        // is still up. Each process gets terminate() and, if still alive after 3 s, kill().
        if (display_)
            XCloseDisplay(display_);
        for (QProcess* p : {&wm_, &xvfb_}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000)) {
                    p->kill();
                    p->waitForFinished(3000);
                }
            }
        }
    }

    // Starts the server and the window manager; an empty answer when both
    // are up, else what went wrong.
    QString start()
    {
        // A window manager that is absent from PATH is reported as a problem string, so the test's
        // ASSERT on start() fails with that message instead of Xvfb being started for nothing.
        if (QStandardPaths::findExecutable(wmName_).isEmpty())
            return wmName_ + QStringLiteral(" is not installed");
        // Takes the first display number from 150 to 199 with neither a lock file nor a socket. If
        // all are taken, the loop leaves number at 200 and that number is still used.
        int number = 150;
        for (; number < 200; ++number) {
            if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) &&
                !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
                break;
        }
        name_ = QStringLiteral(":%1").arg(number);
        xvfb_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // -noreset keeps the server from resetting when its last client disconnects, and -nolisten
        // tcp leaves it reachable only locally. Screen 0 is 1366x768 at depth 24.
        xvfb_.start(QStringLiteral("Xvfb"), {name_, "-screen", "0", "1366x768x24", "-nolisten", "tcp", "-noreset"});
        if (!xvfb_.waitForStarted())
            return QStringLiteral("Xvfb did not start");
        const QByteArray nameBytes = name_.toLatin1();
        // XOpenDisplay is retried until the server answers. The lambda assigns display_ itself, so
        // the working connection is kept.
        if (!wmtest::WaitFor([&] { return (display_ = XOpenDisplay(nameBytes.constData())) != nullptr; }))
            return QStringLiteral("Xvfb %1 did not answer").arg(name_);
        // DISPLAY is set for this process so every child started afterwards (window manager,
        // editor, pickpad, xdotool) reaches this server. The fixture's TearDown puts the old value
        // back.
        qputenv("DISPLAY", nameBytes);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME is pointed at the temporary directory, so the window manager reads no configuration
        // from the real home. It also gets no D-Bus session address.
        env.insert(QStringLiteral("HOME"), home_.path());
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        QStringList args;
        if (wmName_ == QLatin1String("icewm")) {
            // A taskbar with a tray, click to focus, as on the test bed.
            QDir(home_.path()).mkpath(QStringLiteral(".icewm"));
            QFile prefs(home_.path() + QStringLiteral("/.icewm/preferences"));
            if (!prefs.open(QIODevice::WriteOnly))
                return QStringLiteral("no icewm preferences");
            prefs.write("ShowTaskBar=1\nTaskBarShowTray=1\nTaskBarShowClock=0\nTaskBarShowMailboxStatus=0\n"
                        "TaskBarShowCPUStatus=0\nTaskBarShowNetStatus=0\nTaskBarShowMEMStatus=0\nFocusMode=1\n");
            prefs.close();
            // Points icewm at the preferences file written just above.
            env.insert(QStringLiteral("ICEWM_PRIVCFG"), home_.path() + QStringLiteral("/.icewm"));
        } else if (wmName_ == QLatin1String("openbox")) {
            // Its own defaults: new windows get the focus, a click focuses.
            args << QStringLiteral("--sm-disable");
        }
        wm_.setProcessEnvironment(env);
        wm_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The window manager's standard output is discarded and its errors still reach the test
        // log.
        wm_.setStandardOutputFile(QProcess::nullDevice());
        wm_.start(wmName_, args);
        if (!wm_.waitForStarted())
            return wmName_ + QStringLiteral(" did not start");
        // An EWMH window manager sets _NET_SUPPORTING_WM_CHECK on the root window once it manages
        // the display. This is the readiness test; the process merely having started is not
        // enough.
        if (!wmtest::WaitFor([&] { return !windows(rootWindow(), "_NET_SUPPORTING_WM_CHECK").empty(); }))
            return wmName_ + QStringLiteral(" did not take the display");
        wmtest::Pause(std::chrono::milliseconds(300), "the window manager finishes its own windows");
        // An empty string is the success answer that the tests check with isEmpty().
        return {};
    }

    Display* display() const { return display_; }
    Window rootWindow() const { return DefaultRootWindow(display_); }
    // With only_if_exists False, XInternAtom creates a missing atom, so a name never yields None.
    Atom atom(const char* name) const { return XInternAtom(display_, name, False); }

    // A list property of window or atom values (32-bit items).
    std::vector<unsigned long> windows(Window window, const char* property) const
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;
        // Asks for at most 1024 items of any type. Only format-32 data is kept; Xlib hands
        // format-32 items back as an array of C long, hence the unsigned long cast. A failed call,
        // a missing property or another format gives an empty vector.
        if (XGetWindowProperty(display_, window, atom(property), 0, 1024, False, AnyPropertyType, &type, &format, &count,
                               &after, &data) == Success &&
            data && format == 32) {
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            values.assign(items, items + count);
        }
        if (data)
            XFree(data);
        return values;
    }

    Window focus() const
    {
        Window focused = None;
        int revert = 0;
        // The revert-to mode is read and ignored. The answer can also be None or PointerRoot
        // rather than a client window.
        XGetInputFocus(display_, &focused, &revert);
        return focused;
    }

    Window activeWindow() const
    {
        const auto active = windows(rootWindow(), "_NET_ACTIVE_WINDOW");
        // None when the window manager has not set _NET_ACTIVE_WINDOW.
        return active.empty() ? None : Window(active.front());
    }

    QString title(Window window) const
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        QString text;
        // Reads up to 256 32-bit units (1024 bytes). The format is not checked. For an 8-bit UTF-8
        // name, count is the byte count passed to fromUtf8.
        if (XGetWindowProperty(display_, window, atom("_NET_WM_NAME"), 0, 256, False, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
            data)
            text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
        if (data)
            XFree(data);
        return text;
    }

private:
    QString wmName_;
    QString name_;
    QTemporaryDir home_;
    QProcess xvfb_, wm_;
    Display* display_ = nullptr;
};

// The parameter is the window manager's executable name, from the list given to
// INSTANTIATE_TEST_SUITE_P at the end.
class PickMenuFocus : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // Saved because OwnDesktop::start() overwrites DISPLAY for the whole process.
        savedDisplay = qgetenv("DISPLAY");
        const QString installed = qEnvironmentVariable("WORDMERE_PROGRAM_FOLDER");
        // Without WORDMERE_PROGRAM_FOLDER, a fresh program folder holding the built pickpad is
        // made and its settings file is used. Otherwise the installed pickpad is run, with
        // dicini.ini in that folder's settings folder. That folder is created so WriteIniFile has
        // somewhere to write.
        if (installed.isEmpty()) {
            programFolder = std::make_unique<wmtest::ProgramFolder>(QStringList{QStringLiteral("pickpad")});
            pickpadPath = programFolder->program(QStringLiteral("pickpad"));
            pickpadSettings = programFolder->settingsFile();
        } else {
            pickpadPath = installed + QStringLiteral("/pickpad");
            pickpadSettings = wm::SettingsFolderFor(installed) + QStringLiteral("dicini.ini");
            QDir().mkpath(QFileInfo(pickpadSettings).absolutePath());
        }
    }
    void TearDown() override
    {
        // The test body's OwnDesktop is destroyed when the body returns, before TearDown runs, so
        // these processes may already have lost their server. Killing them here only makes sure
        // none outlives the test.
        for (QProcess* p : {&pickpadProcess, &editorProcess}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
        qputenv("DISPLAY", savedDisplay);
    }

    // The keys the editor has been typed, in order ("a b c").
    QStringList typed()
    {
        // readAllStandardOutput consumes what it returns, so the text is kept in editorOutput and
        // the whole of it is parsed again on every call. Any three-word line whose first word is
        // "key" contributes its third word.
        editorOutput += QString::fromUtf8(editorProcess.readAllStandardOutput());
        QStringList keys;
        for (const QString& line : editorOutput.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(u' ');
            if (parts.size() == 3 && parts[0] == QLatin1String("key"))
                keys << parts[2];
        }
        return keys;
    }
    // Types `letters` and waits until the editor has them all.
    bool typeInto(const QString& letters, const QStringList& expected)
    {
        // Each letter is typed 30 ms apart. The wait succeeds only when the full list equals
        // expected within 5 s, so one lost or extra key fails it.
        wmtest::Xdotool({"type", "--delay", "30", letters});
        return wmtest::WaitFor([&] { return typed() == expected; }, std::chrono::milliseconds(5000));
    }

    QByteArray savedDisplay;
    std::unique_ptr<wmtest::ProgramFolder> programFolder;
    QString pickpadPath, pickpadSettings;
    QProcess editorProcess, pickpadProcess;
    // Every byte the editor has printed so far, appended to by typed().
    QString editorOutput;
};

TEST_P(PickMenuFocus, TheEditorKeepsTheFocusAndEveryKeyAndTheMenuHasNoTaskbarButton)
{
    // Each test gets its own server and window manager, ended when this object goes out of scope.
    OwnDesktop desktop(QString::fromLatin1(GetParam()));
    const QString problem = desktop.start();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();

    // The program the text is copied from, clicked into as a user would.
    editorProcess.start(wmtest::ProgramPath(QStringLiteral("wordmere-test-foreign-window")),
                        {"--title", "editor", "--print-keys"});
    ASSERT_TRUE(editorProcess.waitForStarted());
    // Each poll waits at most 10 ms for output, until the editor's first line can be read.
    ASSERT_TRUE(wmtest::WaitFor([&] { return editorProcess.canReadLine() || editorProcess.waitForReadyRead(10); }));
    const QString ready = QString::fromLatin1(editorProcess.readLine()).trimmed();
    ASSERT_TRUE(ready.startsWith(QLatin1String("ready 0x"))) << ready.toStdString();
    // mid(6) drops "ready " and leaves the "0x…" text, which toULong with base 16 accepts. For
    // example, "ready 0x1c00003" gives window 0x1c00003.
    const Window editor = Window(ready.mid(6).toULong(nullptr, 16));
    // The click at (250, 200) has to land on the editor; the following wait fails if the window
    // manager does not focus it.
    wmtest::Xdotool({"mousemove", "250", "200", "click", "1"});
    ASSERT_TRUE(wmtest::WaitFor([&] { return desktop.focus() == editor; })) << "the editor never got the focus";
    // Keys typed before the menu appears show that the editor receives input at all.
    ASSERT_TRUE(typeInto("ab", {"a", "b"}));

    // The menu, placed well away from the editor.
    ASSERT_TRUE(
        wm::WriteIniFile(pickpadSettings, QStringLiteral("BalloonMessage"), QStringLiteral("Left"), QStringLiteral("9000")));
    ASSERT_TRUE(
        wm::WriteIniFile(pickpadSettings, QStringLiteral("BalloonMessage"), QStringLiteral("Top"), QStringLiteral("4500")));
    // pickpad's output and errors go straight to the test log.
    pickpadProcess.setProcessChannelMode(QProcess::ForwardedChannels);
    pickpadProcess.start(pickpadPath, {});
    ASSERT_TRUE(pickpadProcess.waitForStarted());
    QRect menu;
    // Viewable fills menu with the window's on-screen rectangle; its x and y are the origin for
    // every later pointer move.
    ASSERT_TRUE(wmtest::WaitFor([&] { return wmtest::Viewable(QStringLiteral("HotkeyBalloon"), &menu); }))
        << "no pick menu on screen";
    wmtest::Pause(std::chrono::milliseconds(300), "time for a focus change that must not happen");
    // Both the server's input focus and the window manager's _NET_ACTIVE_WINDOW are checked, since
    // either could move to the menu on its own.
    EXPECT_EQ(desktop.focus(), editor);
    EXPECT_EQ(desktop.activeWindow(), editor);

    // Every managed window of the menu's asks to stay out of the taskbar and
    // the pager, and takes no input.
    int menuClients = 0;
    // Clients are matched by their _NET_WM_NAME, so the count covers every managed window titled
    // HotkeyBalloon.
    for (unsigned long client : desktop.windows(desktop.rootWindow(), "_NET_CLIENT_LIST")) {
        if (desktop.title(Window(client)) != QLatin1String("HotkeyBalloon"))
            continue;
        ++menuClients;
        const auto states = desktop.windows(Window(client), "_NET_WM_STATE");
        EXPECT_NE(std::find(states.begin(), states.end(), desktop.atom("_NET_WM_STATE_SKIP_TASKBAR")), states.end());
        EXPECT_NE(std::find(states.begin(), states.end(), desktop.atom("_NET_WM_STATE_SKIP_PAGER")), states.end());
        // XGetWMHints returns null when the window has no WM_HINTS. Input hint set with input
        // False asks the window manager never to hand it the keyboard.
        XWMHints* hints = XGetWMHints(desktop.display(), Window(client));
        ASSERT_NE(hints, nullptr);
        EXPECT_TRUE((hints->flags & InputHint) && !hints->input);
        XFree(hints);
    }
    // Exactly one client: none would mean the loop checked nothing, and two would mean duplicated
    // entries.
    EXPECT_EQ(menuClients, 1) << "the window manager should list the menu once";

    // Hovered over its rows, then clicked where no entry is (the title).
    for (int y : {42, 64, 86})
        wmtest::Xdotool({"mousemove", QString::number(menu.x() + 60), QString::number(menu.y() + y)});
    // y 14 is the title area, where a click chooses no entry; the rows hovered before it sit at
    // 42, 64 and 86.
    wmtest::Xdotool({"mousemove", QString::number(menu.x() + 120), QString::number(menu.y() + 14), "click", "1"});
    wmtest::Pause(std::chrono::milliseconds(300), "time for a focus change that must not happen");
    EXPECT_EQ(desktop.focus(), editor);
    EXPECT_EQ(desktop.activeWindow(), editor);
    // Still running means the click on the title chose nothing and did not close the menu.
    EXPECT_EQ(pickpadProcess.state(), QProcess::Running);
    EXPECT_TRUE(typeInto("cd", {"a", "b", "c", "d"})) << typed().join(u' ').toStdString();

    // An entry chosen: the menu ends, the editor still has the focus.
    wmtest::Xdotool({"mousemove", QString::number(menu.x() + 60), QString::number(menu.y() + 42), "click", "1"});
    ASSERT_TRUE(pickpadProcess.waitForFinished(5000));
    EXPECT_EQ(
        wm::ReadIniFile(pickpadSettings, QStringLiteral("BalloonMessage"), QStringLiteral("lookupdef"), QStringLiteral("-")),
        "1");
    // The focus is checked only after a pause, because the window manager may move it once the
    // menu's window is gone.
    wmtest::Pause(std::chrono::milliseconds(300), "the window manager settles after the menu");
    EXPECT_EQ(desktop.focus(), editor);
    EXPECT_EQ(desktop.activeWindow(), editor);
    EXPECT_TRUE(typeInto("ef", {"a", "b", "c", "d", "e", "f"})) << typed().join(u' ').toStdString();
}

TEST_P(PickMenuFocus, PickingAWordOfACopiedSentenceLeavesTheFocusInTheEditor)
{
    OwnDesktop desktop(QString::fromLatin1(GetParam()));
    const QString problem = desktop.start();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    editorProcess.start(wmtest::ProgramPath(QStringLiteral("wordmere-test-foreign-window")),
                        {"--title", "editor", "--print-keys"});
    ASSERT_TRUE(editorProcess.waitForStarted());
    ASSERT_TRUE(wmtest::WaitFor([&] { return editorProcess.canReadLine() || editorProcess.waitForReadyRead(10); }));
    const QString ready = QString::fromLatin1(editorProcess.readLine()).trimmed();
    ASSERT_TRUE(ready.startsWith(QLatin1String("ready 0x"))) << ready.toStdString();
    const Window editor = Window(ready.mid(6).toULong(nullptr, 16));
    wmtest::Xdotool({"mousemove", "250", "200", "click", "1"});
    ASSERT_TRUE(wmtest::WaitFor([&] { return desktop.focus() == editor; })) << "the editor never got the focus";
    ASSERT_TRUE(typeInto("ab", {"a", "b"}));

    // The words the main program writes for a copied sentence.
    for (const auto& [key, value] : {std::pair{"Left", "9000"}, {"Top", "4500"}, {"words", "harbour ship dawn"}})
        ASSERT_TRUE(wm::WriteIniFile(pickpadSettings, QStringLiteral("BalloonMessage"), QString::fromLatin1(key),
                                     QString::fromLatin1(value)));
    pickpadProcess.setProcessChannelMode(QProcess::ForwardedChannels);
    pickpadProcess.start(pickpadPath, {});
    ASSERT_TRUE(pickpadProcess.waitForStarted());
    QRect menu;
    ASSERT_TRUE(wmtest::WaitFor([&] { return wmtest::Viewable(QStringLiteral("HotkeyBalloon"), &menu); }))
        << "no pick menu on screen";
    // With words present, the menu is expected to be taller than 160 pixels so the word row fits.
    EXPECT_GT(menu.height(), 160) << "the words show under the entries";

    // Over the words, then the first one picked (its row starts 145 pixels down).
    for (int x : {20, 60, 100})
        wmtest::Xdotool({"mousemove", QString::number(menu.x() + x), QString::number(menu.y() + 153)});
    wmtest::Pause(std::chrono::milliseconds(300), "time for a focus change that must not happen");
    EXPECT_EQ(desktop.focus(), editor);
    // Clicking at x 20 on that row picks the first word, "harbour".
    wmtest::Xdotool({"mousemove", QString::number(menu.x() + 20), QString::number(menu.y() + 153), "click", "1"});
    ASSERT_TRUE(pickpadProcess.waitForFinished(5000));
    // Reads one BalloonMessage key, with "-" standing for a key that is absent.
    const auto channel = [&](const char* key) {
        return wm::ReadIniFile(pickpadSettings, QStringLiteral("BalloonMessage"), QString::fromLatin1(key),
                               QStringLiteral("-"));
    };
    // A picked word is written as myword and is not a definition lookup, yet it still counts as an
    // ending with a choice (unloadwithchoice=1).
    EXPECT_EQ(channel("myword"), "harbour");
    EXPECT_EQ(channel("lookupdef"), "0");
    EXPECT_EQ(channel("unloadwithchoice"), "1");
    wmtest::Pause(std::chrono::milliseconds(300), "the window manager settles after the menu");
    EXPECT_EQ(desktop.focus(), editor);
    EXPECT_EQ(desktop.activeWindow(), editor);
    EXPECT_TRUE(typeInto("cd", {"a", "b", "c", "d"})) << typed().join(u' ').toStdString();
}

// The name generator uses the parameter itself, so each case is named after its window manager,
// e.g. "icewm".
INSTANTIATE_TEST_SUITE_P(WindowManagers, PickMenuFocus, testing::Values("icewm", "openbox"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
