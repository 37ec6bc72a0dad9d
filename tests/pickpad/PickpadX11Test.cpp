// The pick menu program on the real X server, driven with xdotool, and
// CloseProgram tried against it.
#include "core/CloseProgram.h"
#include "core/IniFile.h"
#include "core/Sites.h"
#include "platform/x11/X11Windows.h"

#include "DesktopDriver.h"
#include "TestSupport.h"
#include "WindowTitles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using wmtest::titles::kPickMenu;

// xdotool, waited for as long as QProcess waits by default.
QString run(const QStringList& args)
{
    // 30000 ms is QProcess's default wait, so a slow xdotool is waited for rather than cut off.
    return wmtest::Xdotool(args, 30000);
}

// Each test gets a fresh program folder with its own pickpad and settings file (the member
// initializer), plus the settings cleared in SetUp.
class PickpadX11 : public testing::Test {
protected:
    wm::x11::X11DesktopWindows desktop;
    void SetUp() override
    {
        wmtest::ClearProgramSettings();
        // The pointer starts far off, since a pointer resting on an entry keeps the menu open (see
        // PointerRestingOnAnEntryKeepsItOpen).
        run({"mousemove", "1200", "1000"});  // away from where the menu appears
    }
    void TearDown() override
    {
        // Killing a process that has already ended is harmless; waitForFinished then returns at
        // once.
        pickpad.kill();
        pickpad.waitForFinished();
    }

    // "-" is the answer for a key that is absent.
    QString value(const QString& key) const
    {
        return wm::ReadIniFile(folder.settingsFile(), QStringLiteral("BalloonMessage"), key, QStringLiteral("-"));
    }
    void set(const QString& key, const QString& v)
    {
        wm::WriteIniFile(folder.settingsFile(), QStringLiteral("BalloonMessage"), key, v);
    }

    // Starts pickpad and waits until its window is on screen; the window's
    // place afterwards in `at`.
    void start(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        pickpad.setProcessEnvironment(env);
        pickpad.setProgram(folder.program(QStringLiteral("pickpad")));
        pickpad.start();
        ASSERT_TRUE(pickpad.waitForStarted());
        QString id;
        ASSERT_TRUE(wmtest::WaitFor([&] {
            // The anchored pattern matches only the exact title HotkeyBalloon. The first id is
            // used if several match.
            id = run({"search", "--onlyvisible", "--name", "^HotkeyBalloon$"});
            return !id.isEmpty();
        })) << "no pick menu window";
        window = id.section(u'\n', 0, 0);
        const QString shell = run({"getwindowgeometry", "--shell", window});
        // getwindowgeometry --shell prints lines such as "X=300", so each value starts after the
        // key and its "=" (2, 2, 6 and 7 characters in).
        for (const QString& line : shell.split(u'\n')) {
            if (line.startsWith("X="))
                at.setX(line.mid(2).toInt());
            if (line.startsWith("Y="))
                at.setY(line.mid(2).toInt());
            if (line.startsWith("WIDTH="))
                size.setWidth(line.mid(6).toInt());
            if (line.startsWith("HEIGHT="))
                size.setHeight(line.mid(7).toInt());
        }
        // Once on screen it resets the channel.
        EXPECT_TRUE(wmtest::WaitFor([&] { return value("unloadwithchoice") == "0"; }));
        wmtest::Pause(std::chrono::milliseconds(100), "the window manager settles the new window");
    }
    void click(int x, int y, const char* button = "1")
    {
        // x and y are relative to the window's top-left corner, found by start().
        run({"mousemove", QString::number(at.x() + x), QString::number(at.y() + y), "click", QString::fromLatin1(button)});
    }
    bool ended(std::chrono::milliseconds within)
    {
        // True as soon as pickpad has ended; false if it is still running after `within`.
        return wmtest::WaitFor([&] { return pickpad.state() == QProcess::NotRunning; }, within);
    }

    wmtest::ProgramFolder folder{{QStringLiteral("pickpad")}};
    QProcess pickpad;
    QString window;
    QPoint at;
    QSize size;
};

TEST_F(PickpadX11, PlacedFromLeftAndTopAndRowTwoChosen)
{
    set("Left", "4500.4");
    set("Top", "3000,6");
    set("lookupdef", "1");
    start();
    // Left 4500.4 and Top "3000,6" give (300, 200): 15 units per pixel, with the fraction after a
    // dot or a comma not moving the window.
    EXPECT_EQ(at, QPoint(300, 200));
    EXPECT_EQ(size, QSize(222, 188));
    EXPECT_EQ(value("unload"), "0");
    EXPECT_EQ(value("unloadwithchoice"), "0");
    EXPECT_EQ(value("speak"), "0");  // written at the start as "Speak"

    // The clock starts after xdotool returns from the click, so the printed time runs from the
    // click to the exit.
    QElapsedTimer clock;
    click(60, 64);  // on "Translate to >>"
    clock.start();
    ASSERT_TRUE(ended(std::chrono::milliseconds(5000)));
    std::printf("[ info ] click to end: %lld ms\n", clock.elapsed());
    // Choosing "Translate to >>" clears the lookupdef=1 set before start, writes translateme=1 and
    // leaves speak at 0.
    EXPECT_EQ(value("lookupdef"), "0");
    EXPECT_EQ(value("translateme"), "1");
    EXPECT_EQ(value("speak"), "0");
    EXPECT_EQ(value("unloadwithchoice"), "1");
    EXPECT_EQ(value("unload"), "0");
    EXPECT_EQ(pickpad.exitCode(), 0);
}

TEST_F(PickpadX11, TheFocusStaysWhereItWas)
{
    // The application the text was copied from.
    QWidget other;
    other.setWindowTitle(QStringLiteral("where the text was copied"));
    other.setGeometry(600, 600, 200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(wmtest::WaitFor([&] { return other.isActiveWindow(); }));
    // getwindowfocus prints the focused window's id in decimal, which is why it can be compared
    // with winId() below.
    const QString focused = run({"getwindowfocus"});
    start();
    wmtest::Pause(std::chrono::milliseconds(300), "time for a focus change that must not happen");
    EXPECT_TRUE(other.isActiveWindow());
    // The same window must still hold the focus after the menu has appeared and 300 ms have
    // passed.
    EXPECT_EQ(run({"getwindowfocus"}), focused);
    EXPECT_EQ(focused.toULongLong(), other.winId());
    // What tells a window manager not to give it the focus when it appears.
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-id", window, "_NET_WM_USER_TIME"});
    xprop.waitForFinished();
    EXPECT_EQ(QString::fromUtf8(xprop.readAllStandardOutput()).trimmed(), "_NET_WM_USER_TIME(CARDINAL) = 0");
}

TEST_F(PickpadX11, RightButtonOnTheThirdRowChoosesSpeech)
{
    start();
    EXPECT_EQ(at, QPoint(0, 0));  // no place written: the top-left corner
    // Button 3 on the third row chooses it just as a left click would, writing speak=1.
    click(60, 86, "3");
    ASSERT_TRUE(ended(std::chrono::milliseconds(5000)));
    EXPECT_EQ(value("speak"), "1");
    EXPECT_EQ(value("lookupdef"), "0");
    EXPECT_EQ(value("unloadwithchoice"), "1");
}

// The menu never takes the keyboard: Esc is heard by the main program's
// input engine, which closes it (the hotkey road's tests).
TEST_F(PickpadX11, ClickOnTheTitleChoosesNothing)
{
    set("Left", "3000");
    set("Top", "3000");
    start();
    // The title holds no entry; the menu must still be running 500 ms later and must not have
    // written an ending.
    click(120, 14);  // the title: no entry
    EXPECT_FALSE(ended(std::chrono::milliseconds(500)));
    EXPECT_EQ(value("unload"), "0");
    EXPECT_EQ(value("unloadwithchoice"), "0");
}

TEST_F(PickpadX11, ClosePictureClosesWithoutChoice)
{
    set("Left", "3000");
    set("Top", "3000");
    start();
    // (208, 12) is the close picture near the right end of the 222-pixel title. It ends the menu
    // with unload=1 and no choice.
    click(208, 12);
    ASSERT_TRUE(ended(std::chrono::milliseconds(5000)));
    EXPECT_EQ(value("unload"), "1");
    EXPECT_EQ(value("unloadwithchoice"), "0");
}

TEST_F(PickpadX11, LeftAloneItClosesAfterNineSeconds)
{
    set("Left", "3000");
    set("Top", "3000");
    start();
    // Not ended within 6 s, then ended within 9 s more: the timeout lies between those bounds,
    // counted from the menu being on screen.
    EXPECT_FALSE(ended(std::chrono::milliseconds(6000)));
    EXPECT_EQ(value("unload"), "0");
    ASSERT_TRUE(ended(std::chrono::milliseconds(9000)));
    EXPECT_EQ(value("unload"), "1");
    EXPECT_EQ(value("unloadwithchoice"), "0");
}

TEST_F(PickpadX11, PointerRestingOnAnEntryKeepsItOpen)
{
    set("Left", "3000");
    set("Top", "3000");
    start();
    // Two moves, so the pointer enters the window and then rests inside the first entry.
    run({"mousemove", QString::number(at.x() + 50), QString::number(at.y() + 40)});
    run({"mousemove", QString::number(at.x() + 60), QString::number(at.y() + 42)});
    // 11 s is longer than the unattended timeout, so still running shows the countdown is held
    // while the pointer rests there.
    EXPECT_FALSE(ended(std::chrono::milliseconds(11000)));
    EXPECT_EQ(value("unload"), "0");
    // Leaving the window's rectangle resumes the countdown.
    run({"mousemove", "1200", "1000"});
    ASSERT_TRUE(ended(std::chrono::milliseconds(11000)));
    EXPECT_EQ(value("unload"), "1");
}

// Writes an executable script that records its first argument in `record`.
void recorder(const QString& path, const QString& record)
{
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script appends its first argument as one line, so a second call would add a second line
    // to the record.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(record).toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString recorded(const QString& record)
{
    QFile file(record);
    // An empty string when the record does not exist.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

TEST_F(PickpadX11, HomeSiteLinkGoesToTheDesktopOrToTheMainProgram)
{
    // Stand-ins for the desktop's opener and for the main program beside the
    // pick menu record what they are given.
    const QString bin = folder.path() + QStringLiteral("/fakebin");
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString desktopRecord = folder.path() + QStringLiteral("/desktop.txt");
    const QString programRecord = folder.path() + QStringLiteral("/program.txt");
    recorder(bin + QStringLiteral("/xdg-open"), desktopRecord);
    recorder(folder.program(QStringLiteral("wordmere")), programRecord);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", bin + u':' + env.value("PATH"));
    env.remove("BROWSER");
    env.remove("DEFAULT_BROWSER");

    set("Left", "3000");
    set("Top", "3000");
    start(env);
    // Other buttons, and a left press carried off the link, do nothing.
    click(200, 107, "3");
    click(200, 107, "2");
    run({"mousemove", QString::number(at.x() + 200), QString::number(at.y() + 107), "mousedown", "1"});
    run({"mousemove", QString::number(at.x() + 100), QString::number(at.y() + 150), "mouseup", "1"});
    EXPECT_FALSE(ended(std::chrono::milliseconds(800)));

    // Only a left click that starts and ends on the link at (200, 107) opens it. It ends the menu
    // without writing unload or a choice.
    click(200, 107);
    ASSERT_TRUE(ended(std::chrono::milliseconds(5000)));
    EXPECT_EQ(value("unload"), "0");
    EXPECT_EQ(value("unloadwithchoice"), "0");
    // An http or https home site goes to the desktop opener; anything else goes to the main
    // program beside pickpad. Exactly one record file should appear.
    const bool web = wm::HomeSite().startsWith("http:") || wm::HomeSite().startsWith("https:");
    const QString record = web ? desktopRecord : programRecord;
    ASSERT_TRUE(wmtest::WaitFor([&] { return QFile::exists(record); }, std::chrono::milliseconds(3000)));
    EXPECT_EQ(recorded(record), wm::HomeSite());
    EXPECT_FALSE(QFile::exists(web ? programRecord : desktopRecord));
}

TEST_F(PickpadX11, ClosePictureTakesOnlyALeftClick)
{
    set("Left", "3000");
    set("Top", "3000");
    start();
    // Right and middle clicks on the close picture are ignored; only the left click afterwards
    // closes the menu.
    click(208, 12, "3");
    click(208, 12, "2");
    EXPECT_FALSE(ended(std::chrono::milliseconds(800)));
    EXPECT_EQ(value("unload"), "0");
    click(208, 12);
    ASSERT_TRUE(ended(std::chrono::milliseconds(5000)));
    EXPECT_EQ(value("unload"), "1");
}

TEST_F(PickpadX11, ASpareMenuIsUnseenUntilAskedThenActsAsAFreshOne)
{
    pickpad.setProgram(folder.program(QStringLiteral("pickpad")));
    pickpad.setArguments({QStringLiteral("--spare")});
    pickpad.start();
    ASSERT_TRUE(pickpad.waitForStarted());
    ASSERT_TRUE(wmtest::WaitFor([&] { return pickpad.canReadLine() || pickpad.waitForReadyRead(10); }));
    // A spare announces itself with one "ready" line on standard output and shows no window.
    EXPECT_EQ(pickpad.readLine(), QByteArray("ready\n"));
    EXPECT_TRUE(wm::x11::FindWindowsByTitle(kPickMenu).isEmpty());
    EXPECT_TRUE(run({"search", "--onlyvisible", "--pid", QString::number(pickpad.processId())}).isEmpty())
        << "no window of it is on screen";
    // The hotkey flow closes any pick menu before it asks for one: the spare stays.
    wm::CloseProgram(desktop, kPickMenu, folder.program(QStringLiteral("pickpad")));
    EXPECT_EQ(pickpad.state(), QProcess::Running);
    // "-" means unload was never written; SetUp cleared the settings, and the spare wrote nothing.
    EXPECT_EQ(value("unload"), "-") << "it wrote nothing";

    // Placed from what the channel holds when it is asked, not when it started.
    set("Left", "4500");
    set("Top", "3000");
    // A "show" line on standard input makes the spare appear, placed from Left 4500 and Top 3000,
    // which are read only now: x 300, y 200.
    pickpad.write("show\n");
    QString id;
    ASSERT_TRUE(wmtest::WaitFor([&] {
        id = run({"search", "--onlyvisible", "--name", "^HotkeyBalloon$"});
        return !id.isEmpty();
    }));
    const QString shell = run({"getwindowgeometry", "--shell", id.section(u'\n', 0, 0)});
    EXPECT_TRUE(shell.contains("X=300\n") && shell.contains("Y=200\n")) << shell.toStdString();
    EXPECT_TRUE(wmtest::WaitFor([&] { return value("unloadwithchoice") == "0"; }));
    // Set by hand because start(), which normally fills `at`, was not used for the spare.
    at = QPoint(300, 200);
    wmtest::Pause(std::chrono::milliseconds(100), "the new window settles");
    click(60, 42);  // on "Look-Up Definition"
    ASSERT_TRUE(ended(std::chrono::milliseconds(5000)));
    EXPECT_EQ(value("lookupdef"), "1");
    EXPECT_EQ(value("unloadwithchoice"), "1");
}

TEST_F(PickpadX11, ASpareEndsWithoutAWordWhenTheMainProgramGoes)
{
    pickpad.setProgram(folder.program(QStringLiteral("pickpad")));
    pickpad.setArguments({QStringLiteral("--spare")});
    pickpad.start();
    ASSERT_TRUE(pickpad.waitForStarted());
    ASSERT_TRUE(wmtest::WaitFor([&] { return pickpad.canReadLine() || pickpad.waitForReadyRead(10); }));
    // Closing pickpad's standard input (end of file) stands for the main program going away. The
    // spare ends normally and writes neither key.
    pickpad.closeWriteChannel();
    ASSERT_TRUE(ended(std::chrono::milliseconds(3000)));
    EXPECT_EQ(pickpad.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(value("unload"), "-");
    EXPECT_EQ(value("unloadwithchoice"), "-");
}

TEST_F(PickpadX11, CloseProgramReturnsAfterThePickMenuHasEnded)
{
    start();
    const qint64 pid = pickpad.processId();
    wm::CloseProgram(desktop, kPickMenu, folder.program(QStringLiteral("pickpad")));
    // Ended when the call returns: reaped already, or a zombie not yet reaped
    // (the child-exit notice may reach this process a moment later).
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    const QByteArray line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
    // In /proc/<pid>/stat the state letter follows the last ')' and one space; the last one is
    // used because the command name may contain ')'. An unreadable file means the process was
    // already reaped, and 'Z' means a zombie.
    EXPECT_TRUE(line.isEmpty() || line.mid(line.lastIndexOf(')') + 2).startsWith('Z')) << line.constData();
    ASSERT_TRUE(pickpad.waitForFinished(2000) || pickpad.state() == QProcess::NotRunning);
    // A normal exit shows pickpad ended itself on the close request instead of being killed.
    EXPECT_EQ(pickpad.exitStatus(), QProcess::NormalExit);  // it closed itself
    EXPECT_TRUE(wm::x11::FindWindowsByTitle(kPickMenu).isEmpty());
    // A close request writes nothing.
    EXPECT_EQ(value("unload"), "0");
    EXPECT_EQ(value("unloadwithchoice"), "0");
}

TEST_F(PickpadX11, CloseProgramTerminatesAPickMenuThatDoesNotAnswer)
{
    start();
    ::kill(pid_t(pickpad.processId()), SIGSTOP);
    QElapsedTimer clock;
    clock.start();
    wm::CloseProgram(desktop, kPickMenu, folder.program(QStringLiteral("pickpad")), std::chrono::milliseconds(500));
    EXPECT_LT(clock.elapsed(), 5000);  // it does not hold the caller for good
    EXPECT_TRUE(pickpad.waitForFinished(2000));
    // CrashExit means the process ended by a signal, not by exiting on its own.
    EXPECT_EQ(pickpad.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(wm::x11::FindWindowsByTitle(kPickMenu).isEmpty());
}

TEST_F(PickpadX11, CloseProgramWithoutAPickMenuChangesNothing)
{
    set("unload", "0");
    // The settings file's bytes before the call; unload was set first so the file exists to
    // compare.
    const QByteArray before = [&] {
        QFile f(folder.settingsFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    wm::CloseProgram(desktop, kPickMenu, folder.program(QStringLiteral("pickpad")));
    QFile f(folder.settingsFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(PickpadX11, CloseProgramEndsOurOwnPickMenuButNotAnotherProgramsWindowOfThatTitle)
{
    // Another program's window called "HotkeyBalloon" that ignores the close
    // request, beside our own pick menu that does not answer either.
    QProcess other;
    // The helper opens a window with the pick menu's title that ignores close requests
    // ("stubborn").
    other.start(wmtest::ProgramPath(QStringLiteral("wordmere-test-close-target")), {kPickMenu, "stubborn"});
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(wmtest::WaitFor([&] { return wmtest::HasWindowOf(kPickMenu, other.processId()); }));
    start();
    ::kill(pid_t(pickpad.processId()), SIGSTOP);
    wm::CloseProgram(desktop, kPickMenu, folder.program(QStringLiteral("pickpad")), std::chrono::milliseconds(500));
    EXPECT_TRUE(pickpad.waitForFinished(2000));
    EXPECT_EQ(pickpad.exitStatus(), QProcess::CrashExit);
    // A long pause past the 500 ms bound shows the other program is not ended late either.
    wmtest::Pause(std::chrono::milliseconds(1000), "well after the bound, nothing else is ended");
    EXPECT_EQ(other.state(), QProcess::Running);
    const auto left = wm::x11::FindWindowsByTitle(kPickMenu);
    ASSERT_EQ(left.size(), 1);
    // The one window left with that title belongs to the other program.
    EXPECT_EQ(left.first().pid, other.processId());
    // The helper ignores close requests, so it is killed here.
    other.kill();
    other.waitForFinished(5000);
}

}  // namespace
