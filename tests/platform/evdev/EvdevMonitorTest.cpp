// wordmere-input-monitor --evdev FIFO: records written into a FIFO come out
// as the engine's lines, as they would from a keyboard's node.
#include "FifoMonitor.h"
#include "Records.h"

namespace {

using namespace wmtest;

// Runs wordmere-input-monitor as a separate process on the fixture's FIFO and collects its
// standard output as lines.
class EvdevMonitor : public FifoMonitor {
protected:
    // Starts the monitor on the FIFO with the keyboard layout `layout`
    // ("tr", "f") and no X display.
    void start(const char* layout, const char* variant)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With DISPLAY removed and no device keymap, the layout has to come from the XKB_DEFAULT_*
        // variables below.
        env.remove(QStringLiteral("DISPLAY"));
        // The offscreen platform lets the Qt program start without any display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XKB_DEFAULT_LAYOUT"), QString::fromLatin1(layout));
        env.insert(QStringLiteral("XKB_DEFAULT_VARIANT"), QString::fromLatin1(variant));
        env.insert(QStringLiteral("XDG_SESSION_ID"), QStringLiteral("no-such-session"));
        startMonitor(env);
        // Checks the exact start message, not just "watching" as startMonitor does, so a monitor
        // that watches through some other path fails here.
        ASSERT_TRUE(err.contains("watching the keyboard and mouse through evdev")) << err.toStdString();
    }

    // Writes through the fixture's non-blocking write end; a short write fails the test.
    void write(const std::string& bytes) { ASSERT_EQ(::write(writer, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

    // Output arrives in pieces, so it accumulates until `count` newlines are in. A pause and a
    // last read then catch extra lines, which make the returned list longer than expected.
    QStringList lines(int count)
    {
        WaitFor([&] {
            out += monitor.readAllStandardOutput();
            return out.count('\n') >= count;
        });
        Pause(std::chrono::milliseconds(200), "time for stray extra lines to show up");
        out += monitor.readAllStandardOutput();
        return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    }
};

TEST_F(EvdevMonitor, CtrlCCOnATurkishFKeyboardAndAClick)
{
    start("tr", "f");
    // On Turkish-F the key that types c sits where US has V.
    write(Frame(KEY_LEFTCTRL, 1) + Frame(KEY_V, 1) + Frame(KEY_V, 2) + Frame(KEY_V, 0));
    write(Frame(KEY_V, 1) + Frame(KEY_V, 0) + Frame(KEY_LEFTCTRL, 0));
    const QStringList keys = lines(8);
    EXPECT_EQ(keys,
              QStringList({"HotKeysDown LCTRL 0 0", "HotKeysDown LCTRL 0 0", "HotKeysDown LCTRL+C 0 0", "HotKeysUp C 0 0",
                           "HotKeysDown LCTRL 0 0", "HotKeysDown LCTRL+C 0 0", "HotKeysUp C 0 0", "HotKeysUp LCTRL 0 0"}));

    // Left press, release and a second press close in time give a double click after the second
    // press; the middle button is reported as button 3.
    write(Frame(BTN_LEFT, 1) + Frame(BTN_LEFT, 0) + Frame(BTN_LEFT, 1) + Frame(BTN_MIDDLE, 1));
    const QStringList all = lines(13);
    // Thirteen is the eight key lines plus five mouse lines.
    ASSERT_EQ(all.size(), 13) << all.join(u'\n').toStdString();
    // section(' ', 2) keeps everything from the third field on, the pointer position text, which
    // then has to match in every mouse line.
    const QString at = all[8].section(u' ', 2);  // the pointer position at the press
    EXPECT_EQ(all.mid(8), QStringList({"GlobalMouseDown 1 " + at, "GlobalMouseUp 1 " + at, "GlobalMouseDown 1 " + at,
                                       "GlobalDoubleClick 1 " + at, "GlobalMouseDown 3 " + at}));
}

// The fixture created only event0, so "missing" does not exist. The monitor has to exit with code
// 1 and report that the engine could not start.
TEST_F(EvdevMonitor, RefusesAMissingPath)
{
    QProcess bad;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    bad.setProcessEnvironment(env);
    bad.start(ProgramPath(QStringLiteral("wordmere-input-monitor")),
              {QStringLiteral("--evdev"), folder.filePath(QStringLiteral("missing"))});
    ASSERT_TRUE(bad.waitForFinished(10000));
    EXPECT_EQ(bad.exitCode(), 1);
    EXPECT_TRUE(bad.readAllStandardError().contains("Unable To Initialize Engine"));
}

}  // namespace
