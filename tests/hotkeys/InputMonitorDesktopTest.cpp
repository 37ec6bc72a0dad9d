// The engine on a desktop with a window manager: other programs' windows
// hold the pointer and keyboard grabs that clicks and open menus take, and
// the keyboard layout changes while the engine runs. wordmere-input-monitor
// prints what the engine raises; xdotool and XTest type and click.
#include "TestSupport.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using namespace std::chrono_literals;

void run(const QString& program, const QStringList& args)
{
    ASSERT_EQ(QProcess::execute(program, args), 0) << program.toStdString() << ' ' << args.join(u' ').toStdString();
}

void xdotool(const QStringList& args)
{
    run(QStringLiteral("xdotool"), args);
}

// A process whose standard output is read line by line as it comes.
class LineReader {
public:
    explicit LineReader(QProcess& process) : process_(process) {}

    // Waits for a line for which `match` holds; the lines so far are kept.
    bool WaitFor(const std::function<bool(const QString&)>& match, std::chrono::milliseconds timeout = 5s)
    {
        return wmtest::WaitFor(
            [&] {
                read();
                for (const QString& line : lines_)
                    if (match(line))
                        return true;
                return false;
            },
            timeout);
    }
    bool WaitForLine(const QString& line, std::chrono::milliseconds timeout = 5s)
    {
        return WaitFor([&](const QString& l) { return l == line; }, timeout);
    }
    QStringList Lines()
    {
        read();
        return lines_;
    }
    QStringList Named(const QString& event)
    {
        QStringList texts;
        for (const QString& line : Lines())
            if (line.startsWith(event + u' '))
                texts << line.section(u' ', 1, 1);
        return texts;
    }
    void Clear()
    {
        read();
        lines_.clear();
    }
    std::string text() { return Lines().join(u'\n').toStdString(); }

private:
    void read()
    {
        buffer_ += process_.readAllStandardOutput();
        qsizetype end;
        while ((end = buffer_.indexOf('\n')) >= 0) {
            lines_ << QString::fromUtf8(buffer_.left(end));
            buffer_.remove(0, end + 1);
        }
    }

    QProcess& process_;
    QByteArray buffer_;
    QStringList lines_;
};

// Pauses with the event loop running.
void pump(std::chrono::milliseconds time)
{
    wmtest::Pump(time);
}

class InputMonitorDesktop : public testing::Test {
protected:
    void SetUp() override
    {
        wmtest::ClearProgramSettings();
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        monitor.setProgram(wmtest::ProgramPath(QStringLiteral("wordmere-input-monitor")));
        monitor.start();
        ASSERT_TRUE(monitor.waitForStarted());
        QByteArray err;
        ASSERT_TRUE(wmtest::WaitFor([&] {
            err += monitor.readAllStandardError();
            return err.contains("watching") || monitor.state() == QProcess::NotRunning;
        })) << err.toStdString();
        ASSERT_TRUE(err.contains("watching")) << err.toStdString();
        xdotool({"mousemove", "640", "900"});
    }
    void TearDown() override
    {
        for (const char* key : {"Control_L", "c", "v"})
            QProcess::execute(QStringLiteral("xdotool"), {"keyup", key});
        QProcess::execute(QStringLiteral("xdotool"), {"mouseup", "1"});
        foreign.kill();
        foreign.waitForFinished();
        monitor.kill();
        monitor.waitForFinished();
        if (display) {
            XkbLockGroup(display, XkbUseCoreKbd, 0);
            XSync(display, False);
            XCloseDisplay(display);
        }
        QProcess::execute(QStringLiteral("setxkbmap"), {"us"});
    }

    // Starts the other program's window; returns its id.
    QString startForeignWindow(const QStringList& options)
    {
        foreign.setProgram(wmtest::ProgramPath(QStringLiteral("wordmere-test-foreign-window")));
        foreign.setArguments(QStringList{"--title", "wordmere foreign window"} + options);
        foreign.start();
        QString id;
        const bool ready = foreignOut.WaitFor(
            [&](const QString& line) {
                if (!line.startsWith(QLatin1String("ready ")))
                    return false;
                id = line.mid(6);
                return true;
            },
            10s);
        EXPECT_TRUE(ready) << foreign.readAllStandardError().toStdString();
        return id;
    }

    // Presses or releases an X key code through XTest, as a keyboard does.
    void fakeKey(unsigned int keycode, bool press)
    {
        XTestFakeKeyEvent(display, keycode, press, CurrentTime);
        XSync(display, False);
        pump(50ms);
    }
    void lockGroup(unsigned int group)
    {
        XkbLockGroup(display, XkbUseCoreKbd, group);
        XSync(display, False);
        pump(100ms);
    }
    void setLayout(const QStringList& args)
    {
        run(QStringLiteral("setxkbmap"), args);
        pump(300ms);
    }

    Display* display = nullptr;
    QProcess monitor;
    LineReader out{monitor};
    QProcess foreign;
    LineReader foreignOut{foreign};
};

TEST_F(InputMonitorDesktop, LeftReleaseOverAnotherProgramsWindowIsSeen)
{
    const QString window = startForeignWindow({});
    ASSERT_FALSE(window.isEmpty());
    xdotool({"mousemove", "--window", window, "40", "40"});
    xdotool({"mousedown", "1"});
    // The press went to the other program, which now holds the pointer grab.
    ASSERT_TRUE(foreignOut.WaitForLine("press 1")) << foreignOut.text();
    pump(100ms);
    xdotool({"mouseup", "1"});
    ASSERT_TRUE(foreignOut.WaitForLine("release 1")) << foreignOut.text();
    EXPECT_TRUE(out.WaitFor([](const QString& l) { return l.startsWith(QLatin1String("GlobalMouseUp 1 ")); })) << out.text();
    EXPECT_EQ(out.Named("GlobalMouseDown"), QStringList({"1"})) << out.text();
    EXPECT_EQ(out.Named("GlobalMouseUp"), QStringList({"1"})) << out.text();
}

TEST_F(InputMonitorDesktop, KeysDuringAnotherProgramsKeyboardGrabAreSeen)
{
    xdotool({"keydown", "Control_L"});
    ASSERT_TRUE(out.WaitForLine("HotKeysDown LCTRL 0 0")) << out.text();
    // Another program grabs the keyboard while left Ctrl is down, as an
    // open menu does.
    ASSERT_FALSE(startForeignWindow({"--grab-keyboard"}).isEmpty());
    xdotool({"key", "c"});
    xdotool({"keyup", "Control_L"});
    EXPECT_TRUE(out.WaitForLine("HotKeysUp LCTRL 0 0")) << out.text();
    EXPECT_TRUE(out.Named("HotKeysDown").contains("LCTRL+C")) << out.text();
    EXPECT_EQ(out.Named("HotKeysUp"), QStringList({"C", "LCTRL"})) << out.text();
}

// The letter keys are named by the layout that is active, and xdotool types
// a letter on the key that carries it in that layout.
TEST_F(InputMonitorDesktop, LetterKeysAreNamedByTheActiveLayout)
{
    const struct {
        QStringList layout;
        QString keycodeOfC, keycodeOfV;
    } layouts[] = {
        {{"tr", "-variant", "f"}, "55", "54"},
        {{"us", "-variant", "dvorak"}, "31", "60"},
        {{"us"}, "54", "55"},
    };
    const QString window = startForeignWindow({"--print-keys"});
    ASSERT_FALSE(window.isEmpty());
    xdotool({"windowactivate", "--sync", window});
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.layout.join(u' ').toStdString());
        setLayout(l.layout);
        out.Clear();
        foreignOut.Clear();
        xdotool({"keydown", "Control_L"});
        xdotool({"key", "c"});
        xdotool({"key", "v"});
        xdotool({"keyup", "Control_L"});
        ASSERT_TRUE(out.WaitForLine("HotKeysUp LCTRL 0 0")) << out.text();
        EXPECT_EQ(out.Named("HotKeysDown"), QStringList({"LCTRL", "LCTRL", "LCTRL+C", "LCTRL", "LCTRL+V"})) << out.text();
        EXPECT_EQ(out.Named("HotKeysUp"), QStringList({"C", "V", "LCTRL"})) << out.text();
        ASSERT_TRUE(foreignOut.WaitFor([](const QString& line) { return line.endsWith(QLatin1String(" v")); }))
            << foreignOut.text();
        // The keys the other program got (a held key may repeat).
        QStringList keys;
        for (const QString& line : foreignOut.Lines())
            if (line.startsWith(QLatin1String("key ")) && (keys.isEmpty() || keys.last() != line))
                keys << line;
        EXPECT_EQ(keys, QStringList({"key 37 Control_L", "key " + l.keycodeOfC + " c", "key " + l.keycodeOfV + " v"}));
    }
}

TEST_F(InputMonitorDesktop, TurkishLettersOutsideAToZKeepTheirKeysPlace)
{
    setLayout({"tr", "-variant", "f"});
    // Keys of the US E, R and B places carry ğ, ı and ç; the US D place
    // carries e.
    for (const unsigned int key : {26u, 27u, 56u, 40u}) {
        fakeKey(key, true);
        fakeKey(key, false);
    }
    ASSERT_TRUE(out.WaitFor([&](const QString&) { return out.Named("HotKeysUp").size() >= 4; })) << out.text();
    EXPECT_EQ(out.Named("HotKeysDown"), QStringList({"E", "R", "B", "E"})) << out.text();
}

// A switch of the layout's group while the engine runs renames the letter
// keys from the next key on; a key held over the switch is released under
// the name it was pressed with.
TEST_F(InputMonitorDesktop, LayoutSwitchesAtRunTime)
{
    setLayout({"-layout", "us,tr", "-variant", ",f"});
    const unsigned int physicalV = 55;
    lockGroup(1);
    fakeKey(physicalV, true);
    fakeKey(physicalV, false);
    lockGroup(0);
    fakeKey(physicalV, true);
    fakeKey(physicalV, false);
    lockGroup(1);
    fakeKey(physicalV, true);
    lockGroup(0);
    fakeKey(physicalV, false);
    ASSERT_TRUE(out.WaitFor([&](const QString&) { return out.Named("HotKeysUp").size() >= 3; })) << out.text();
    EXPECT_EQ(out.Named("HotKeysDown"), QStringList({"C", "V", "C"})) << out.text();
    EXPECT_EQ(out.Named("HotKeysUp"), QStringList({"C", "V", "C"})) << out.text();
}

}  // namespace
