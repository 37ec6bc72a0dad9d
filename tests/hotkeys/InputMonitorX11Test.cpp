// The engine on the real X server: xdotool types and clicks through XTest,
// and wordmere-input-monitor prints the events the engine raises.
#include "TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Runs xdotool to its end. QProcess::execute returns the exit code, -2 when the program cannot
// start and -1 when it crashes, so anything but 0 fails with the arguments in the message.
void xdotool(const QStringList& args)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << args.join(u' ').toStdString();
}

// Each test gets its own wordmere-input-monitor process: SetUp starts it, TearDown kills it, and
// lines() reads what it printed.
class InputMonitorX11 : public testing::Test {
protected:
    void SetUp() override
    {
        wmtest::ClearProgramSettings();
        monitor.setProgram(wmtest::ProgramPath(QStringLiteral("wordmere-input-monitor")));
        monitor.start();
        ASSERT_TRUE(monitor.waitForStarted());
        // Standard error is gathered into err until "watching" shows up or the monitor has exited.
        // WaitFor also ends on the exit, so the next assertion tells the two cases apart and shows
        // all that was printed.
        ASSERT_TRUE(wmtest::WaitFor([&] {
            err += monitor.readAllStandardError();
            return err.contains("watching") || monitor.state() == QProcess::NotRunning;
        })) << err.toStdString();
        ASSERT_TRUE(err.contains("watching")) << err.toStdString();
        // Every event before a later mousemove carries 640, 512, as the expected lines of
        // ThreeButtonsAndADoubleClick show.
        xdotool({"mousemove", "640", "512"});
    }
    void TearDown() override
    {
        // The process is killed and waited for, so the next test's monitor starts only after this
        // one is gone.
        monitor.kill();
        monitor.waitForFinished();
    }

    // The monitor's lines once `count` of them have come (or the time is up).
    QStringList lines(int count)
    {
        // Standard output piles up in out until it holds count newlines, that is count whole
        // lines, or 5 s pass. The result is ignored, so a short output still reaches the
        // comparison and shows there.
        wmtest::WaitFor(
            [&] {
                out += monitor.readAllStandardOutput();
                return out.count('\n') >= count;
            },
            std::chrono::milliseconds(5000));
        // Give stray extra lines a moment to show up too.
        wmtest::Pause(std::chrono::milliseconds(200), "time for stray extra lines to show up");
        out += monitor.readAllStandardOutput();
        // SkipEmptyParts drops the empty piece after the last newline. out keeps everything read
        // so far, so a second call in one test would return the earlier lines again.
        return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    }

    // Picks the second space-separated field of each line for event, so "HotKeysDown LCTRL+C 0 0"
    // gives "LCTRL+C". The space after the event name keeps events whose names only begin the same
    // from matching.
    static QStringList named(const QStringList& all, const QString& event)
    {
        QStringList texts;
        for (const QString& line : all)
            if (line.startsWith(event + u' '))
                texts << line.section(u' ', 1, 1);
        return texts;
    }

    QProcess monitor;
    QByteArray out, err;
};

TEST_F(InputMonitorX11, LeftCtrlHeldWithCPressedTwice)
{
    xdotool({"keydown", "Control_L"});
    xdotool({"key", "c"});
    xdotool({"key", "c"});
    xdotool({"keyup", "Control_L"});
    // Eight lines: the five HotKeysDown and the three HotKeysUp lines checked below.
    const QStringList all = lines(8);
    EXPECT_EQ(named(all, "HotKeysDown"), QStringList({"LCTRL", "LCTRL", "LCTRL+C", "LCTRL", "LCTRL+C"}))
        << all.join(u'\n').toStdString();
    EXPECT_EQ(named(all, "HotKeysUp"), QStringList({"C", "C", "LCTRL"})) << all.join(u'\n').toStdString();
    // Before any mouse press the position is 0, 0.
    EXPECT_EQ(all.first(), "HotKeysDown LCTRL 0 0");
}

TEST_F(InputMonitorX11, ShiftAndCtrlWithA)
{
    // xdotool presses the three keys in the order given here and releases them in the order given
    // on the next line, which is the order of the expected HotKeysUp names.
    xdotool({"keydown", "Shift_L", "Control_L", "a"});
    xdotool({"keyup", "a", "Control_L", "Shift_L"});
    // Only the last HotKeysDown and the HotKeysUp names are checked, so the earlier downs raised
    // while the keys go down one by one are left free.
    const QStringList all = lines(9);
    const QStringList down = named(all, "HotKeysDown");
    ASSERT_FALSE(down.isEmpty()) << all.join(u'\n').toStdString();
    EXPECT_EQ(down.last(), "LSHIFT+LCTRL+A") << all.join(u'\n').toStdString();
    EXPECT_EQ(named(all, "HotKeysUp"), QStringList({"A", "LCTRL", "LSHIFT"}));
}

TEST_F(InputMonitorX11, ThreeButtonsAndADoubleClick)
{
    // X button 3 is clicked before button 2, yet the expected lines list 2 before 3, so the
    // monitor reports X's button 3 as 2 and X's button 2 as 3.
    xdotool({"click", "1"});
    xdotool({"click", "3"});
    xdotool({"click", "2"});
    // Wait out the double-click period of the first left click.
    wmtest::Pause(std::chrono::milliseconds(1000), "wait out the double-click period of the first left click");
    xdotool({"mousemove", "100", "200"});
    // Two left clicks 50 ms apart at 100, 200: the second press gives GlobalMouseDown and then
    // GlobalDoubleClick before its GlobalMouseUp, which with the six lines of the first three
    // clicks makes eleven.
    xdotool({"click", "--repeat", "2", "--delay", "50", "1"});
    const QStringList all = lines(11);
    EXPECT_EQ(all, QStringList({"GlobalMouseDown 1 640 512", "GlobalMouseUp 1 640 512", "GlobalMouseDown 2 640 512",
                                "GlobalMouseUp 2 640 512", "GlobalMouseDown 3 640 512", "GlobalMouseUp 3 640 512",
                                "GlobalMouseDown 1 100 200", "GlobalMouseUp 1 100 200", "GlobalMouseDown 1 100 200",
                                "GlobalDoubleClick 1 100 200", "GlobalMouseUp 1 100 200"}));
}

TEST_F(InputMonitorX11, KeysAfterAPressCarryItsPosition)
{
    // One xdotool run moves the pointer and then clicks. The two mouse lines come first, and
    // mid(2) leaves the Escape lines, which carry the position of that press.
    xdotool({"mousemove", "300", "400", "click", "1"});
    xdotool({"key", "Escape"});
    const QStringList all = lines(4);
    EXPECT_EQ(all.mid(2), QStringList({"HotKeysDown ESC 300 400", "HotKeysUp ESC 300 400"}));
}

// --session on the X server: the report, and the platform the toolkit
// really started on, also when the variables say Wayland.
TEST(InputMonitorSession, TheReportNamesTheBackendsAndTheToolkitRunsOnX)
{
    // A null wayland means a plain X11 session, and a name goes into WAYLAND_DISPLAY. says holds
    // pieces of text that the report must contain.
    const struct {
        const char* wayland;
        std::initializer_list<const char*> says;
    } cases[] = {
        {nullptr,
         {"session: XDG_SESSION_TYPE=x11", "platform: xcb, an X11 session (running on xcb)",
          "input: in use XInput2, whatever window has the focus", "clipboard: in use X11 CLIPBOARD",
          "pointer position: in use X11 pointer"}},
        {"wordmere-test-no-compositor",
         {"WAYLAND_DISPLAY=wordmere-test-no-compositor", "platform: xcb through XWayland",
          "in a Wayland session (running on xcb)", "input: in use XInput2, only while an X11 window has the focus",
          "fix: let the helper read keyboards", "zwlr_data_control_manager_v1 (no Wayland connection at"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wayland ? c.wayland : "X11");
        QProcess monitor;
        // QT_QPA_PLATFORM is removed so the toolkit picks its platform from the other variables.
        // The second case names a Wayland display, yet the report must still say the toolkit runs
        // on xcb.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QLatin1String(c.wayland ? "wayland" : "x11"));
        if (c.wayland)
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(c.wayland));
        else
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        monitor.setProcessEnvironment(env);
        monitor.start(wmtest::ProgramPath(QStringLiteral("wordmere-input-monitor")), {QStringLiteral("--session")});
        // With --session the monitor prints its report and exits by itself, and 20 s bounds the
        // wait.
        ASSERT_TRUE(monitor.waitForFinished(20000));
        EXPECT_EQ(monitor.exitCode(), 0);
        const QString report = QString::fromUtf8(monitor.readAllStandardOutput());
        // The report has exactly five newline characters.
        EXPECT_EQ(report.count(u'\n'), 5) << report.toStdString();
        for (const char* words : c.says)
            EXPECT_TRUE(report.contains(QLatin1String(words))) << words << "\n" << report.toStdString();
    }
}

}  // namespace
