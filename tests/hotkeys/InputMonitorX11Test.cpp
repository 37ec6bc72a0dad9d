// The engine on the real X server: xdotool types and clicks through XTest,
// and wordmere-input-monitor prints the events the engine raises.
#include "TestSupport.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

void xdotool(const QStringList& args)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << args.join(u' ').toStdString();
}

class InputMonitorX11 : public testing::Test {
protected:
    void SetUp() override
    {
        wmtest::ClearProgramSettings();
        monitor.setProgram(wmtest::ProgramPath(QStringLiteral("wordmere-input-monitor")));
        monitor.start();
        ASSERT_TRUE(monitor.waitForStarted());
        ASSERT_TRUE(wmtest::WaitFor([&] {
            err += monitor.readAllStandardError();
            return err.contains("watching") || monitor.state() == QProcess::NotRunning;
        })) << err.toStdString();
        ASSERT_TRUE(err.contains("watching")) << err.toStdString();
        xdotool({"mousemove", "640", "512"});
    }
    void TearDown() override
    {
        monitor.kill();
        monitor.waitForFinished();
    }

    // The monitor's lines once `count` of them have come (or the time is up).
    QStringList lines(int count)
    {
        wmtest::WaitFor(
            [&] {
                out += monitor.readAllStandardOutput();
                return out.count('\n') >= count;
            },
            std::chrono::milliseconds(5000));
        // Give stray extra lines a moment to show up too.
        wmtest::Pause(std::chrono::milliseconds(200), "time for stray extra lines to show up");
        out += monitor.readAllStandardOutput();
        return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    }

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
    const QStringList all = lines(8);
    EXPECT_EQ(named(all, "HotKeysDown"), QStringList({"LCTRL", "LCTRL", "LCTRL+C", "LCTRL", "LCTRL+C"}))
        << all.join(u'\n').toStdString();
    EXPECT_EQ(named(all, "HotKeysUp"), QStringList({"C", "C", "LCTRL"})) << all.join(u'\n').toStdString();
    // Before any mouse press the position is 0, 0.
    EXPECT_EQ(all.first(), "HotKeysDown LCTRL 0 0");
}

TEST_F(InputMonitorX11, ShiftAndCtrlWithA)
{
    xdotool({"keydown", "Shift_L", "Control_L", "a"});
    xdotool({"keyup", "a", "Control_L", "Shift_L"});
    const QStringList all = lines(9);
    const QStringList down = named(all, "HotKeysDown");
    ASSERT_FALSE(down.isEmpty()) << all.join(u'\n').toStdString();
    EXPECT_EQ(down.last(), "LSHIFT+LCTRL+A") << all.join(u'\n').toStdString();
    EXPECT_EQ(named(all, "HotKeysUp"), QStringList({"A", "LCTRL", "LSHIFT"}));
}

TEST_F(InputMonitorX11, ThreeButtonsAndADoubleClick)
{
    xdotool({"click", "1"});
    xdotool({"click", "3"});
    xdotool({"click", "2"});
    // Wait out the double-click period of the first left click.
    wmtest::Pause(std::chrono::milliseconds(1000), "wait out the double-click period of the first left click");
    xdotool({"mousemove", "100", "200"});
    xdotool({"click", "--repeat", "2", "--delay", "50", "1"});
    const QStringList all = lines(11);
    EXPECT_EQ(all, QStringList({"GlobalMouseDown 1 640 512", "GlobalMouseUp 1 640 512", "GlobalMouseDown 2 640 512",
                                "GlobalMouseUp 2 640 512", "GlobalMouseDown 3 640 512", "GlobalMouseUp 3 640 512",
                                "GlobalMouseDown 1 100 200", "GlobalMouseUp 1 100 200", "GlobalMouseDown 1 100 200",
                                "GlobalDoubleClick 1 100 200", "GlobalMouseUp 1 100 200"}));
}

TEST_F(InputMonitorX11, KeysAfterAPressCarryItsPosition)
{
    xdotool({"mousemove", "300", "400", "click", "1"});
    xdotool({"key", "Escape"});
    const QStringList all = lines(4);
    EXPECT_EQ(all.mid(2), QStringList({"HotKeysDown ESC 300 400", "HotKeysUp ESC 300 400"}));
}

}  // namespace
