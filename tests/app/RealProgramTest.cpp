// The real program, started as a user starts it, watched from the X side.
#include "DesktopDriver.h"
#include "WindowTitles.h"
#include "platform/x11/X11Windows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

using namespace wmtest::titles;

// start(), setting(), settingsFile() and programFolder() come from RealProgramFixture; first and
// second are its two processes.
class RealProgram : public wmtest::RealProgramFixture {};

TEST_F(RealProgram, FirstRunShowsTheHelpWindowAlone)
{
    start(first);
    ASSERT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(kHelp); }, 20s));
    // The pause gives a wrongly shown start menu one second to appear before its absence is
    // checked.
    wmtest::Pause(1s, "time for a start menu that must not come");
    EXPECT_FALSE(wmtest::Viewable(kStartMenu));
    EXPECT_TRUE(wm::x11::FindWindowsByTitle(kMain).isEmpty()) << "the main window is not loaded yet";
}

TEST_F(RealProgram, NormalStartShowsTheStartMenuAndASecondStartThePopUpDictionary)
{
    // The whole scenario runs once for each of the two values written to donotshowstartup, and
    // both must reach the start menu.
    for (const char* value : {"1", ""}) {
        SCOPED_TRACE(value);
        setting("ayarlar", "donotshowstartup", value);
        start(first);
        ASSERT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(kStartMenu); }, 20s));
        EXPECT_FALSE(wmtest::Viewable(kHelp));
        EXPECT_FALSE(wmtest::Viewable(kPopup)) << "loaded hidden";
        // The main window must exist on the X server, found by title, while it is not viewable.
        ASSERT_TRUE(wmtest::WaitFor([] { return !wm::x11::FindWindowsByTitle(kMain).isEmpty(); }, 10s));
        EXPECT_FALSE(wmtest::Viewable(kMain)) << "loaded hidden";

        // A second start must end by itself with code 0 and leave the pop-up shown by the first
        // copy, with PrevInstance reading "False" again.
        start(second);
        ASSERT_TRUE(second.waitForFinished(20000));
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(kPopup); }, 5s)) << "the running copy answers";
        EXPECT_TRUE(wmtest::WaitFor([&] { return setting("PrevInstance", "PrevInstance") == QLatin1String("False"); }, 3s));
        EXPECT_EQ(first.state(), QProcess::Running);

        // The first copy is killed so that the next loop value starts with no running copy.
        first.kill();
        first.waitForFinished(5000);
    }
}

TEST_F(RealProgram, AGestureStartIsTheSecondCOfTheRunningCopy)
{
    setting("ayarlar", "donotshowstartup", "1");
    start(first);
    ASSERT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(kStartMenu); }, 20s));
    ASSERT_TRUE(wmtest::WaitFor([] { return !wm::x11::FindWindowsByTitle(kMain).isEmpty(); }, 10s));
    wmtest::Pump(1500ms);  // the poll runs once the main window exists

    // The clipboard owner holds " peace " on the X clipboard, so the running copy can read it
    // during the gesture start.
    wmtest::ClipboardOwner clipboard;
    clipboard.own(QStringLiteral(" peace "));
    start(second, {QStringLiteral("--gesture")});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(kPickMenu); }, 10s)) << "the pick menu, as at Ctrl+C+C";
    EXPECT_FALSE(wmtest::Viewable(kPopup)) << "not the plain second start's pop-up dictionary";
    EXPECT_EQ(setting("PrevInstance", "PrevInstance"), QStringLiteral("False"));
    // An empty Gesture value and unloadwithchoice at "0" are what the test expects to be left
    // after the running copy has handled the gesture.
    EXPECT_EQ(setting("PrevInstance", "Gesture"), QString());
    EXPECT_EQ(setting("BalloonMessage", "unloadwithchoice"), QStringLiteral("0")) << "the channel was reset for it";

    // A text of one character closes the menu instead, as the keys do.
    clipboard.own(QStringLiteral("x"));
    start(second, {QStringLiteral("--gesture")});
    ASSERT_TRUE(second.waitForFinished(20000));
    // The wait is until no window with the pick menu's title exists at all.
    EXPECT_TRUE(wmtest::WaitFor([] { return wm::x11::FindWindowsByTitle(kPickMenu).isEmpty(); }, 10s));
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(RealProgram, UnderWaylandWithXWaylandTheProgramRunsOnXAndLogsTheSession)
{
    setting("ayarlar", "donotshowstartup", "1");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM is removed so the program chooses its platform from the Wayland session
    // variables below.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // No compositor answers there: the report says so, and the windows
    // still come up on the X server.
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wordmere-test-no-compositor"));
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("sway"));
    first.setProcessEnvironment(env);
    // The program is started here with first.start directly, so the environment set above applies
    // and its standard error can be read below.
    first.start(programFolder() + QStringLiteral("/wordmere"), {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(kStartMenu); }, 20s)) << "a window on the X server";
    QString log;
    EXPECT_TRUE(wmtest::WaitFor(
        [&] {
            // readAllStandardError returns only bytes not read before, so log accumulates across
            // polls until the pointer-position line arrives.
            log += QString::fromLocal8Bit(first.readAllStandardError());
            return log.contains(QLatin1String("wordmere: pointer position: "));
        },
        5s));
    // Each expected report line is checked separately, and the whole log is printed on failure.
    for (const char* line :
         {"wordmere: session: XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway", "wordmere: platform: xcb through XWayland",
          "wordmere: input: in use XInput2, only while an X11 window has the focus",
          "wordmere: clipboard: in use X11 CLIPBOARD, only while an X11 window has the focus",
          "ext-data-control-v1 (no Wayland connection at WAYLAND_DISPLAY=wordmere-test-no-compositor)"})
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line << "\n" << log.toStdString();
    // The program is still running when the checks end, so it is killed.
    first.kill();
    first.waitForFinished(5000);
}

// This lists the processes whose parent is `parent` by reading every numeric /proc entry. Entries
// that are not numbers, or that vanish before their stat file opens, are skipped.
QList<qint64> childrenOf(qint64 parent)
{
    QList<qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The text after the last ')' plus a space skips the command name, which can itself hold
        // spaces or ')'. For "1234 (web proc) S 1000 ...", fields is "S", "1000", ..., so
        // fields[1] is the parent id.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == parent)
            children << pid;
    }
    return children;
}

bool alive(qint64 pid)
{
    // A process counts as alive as long as its /proc entry exists.
    return QFile::exists(QStringLiteral("/proc/%1").arg(pid));
}

TEST_F(RealProgram, ClosingTheMainWindowEndsTheProgramAndLeavesNoProcessBehind)
{
    setting("ayarlar", "donotshowstartup", "1");
    start(first);
    ASSERT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(kStartMenu); }, 20s));
    // Let the views start their page processes.
    QList<qint64> children;
    // The result of this wait is not asserted; children keeps whatever the last scan found.
    wmtest::WaitFor(
        [&] {
            children = childrenOf(first.processId());
            return !children.isEmpty();
        },
        10s);
    const auto main = wm::x11::FindWindowsByTitle(kMain);
    ASSERT_FALSE(main.isEmpty());
    wm::x11::RequestClose(main.first().id);  // a close request to the main window itself
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    // Each child seen before the close must be gone within five seconds of the program's exit.
    for (qint64 child : children)
        EXPECT_TRUE(wmtest::WaitFor([&] { return !alive(child); }, 5s)) << "process " << child << " left behind";
}

// Every web page goes before the web profile it was shown in: the engine
// says nothing of pages left behind, also with a page window open.
TEST_F(RealProgram, EndingTheProgramDeletesItsPagesBeforeTheirProfile)
{
    setting("ayarlar", "donotshowstartup", "1");
    // Its standard error is read only through readLog below.
    first.start(programFolder() + QStringLiteral("/wordmere"), {});  // its errors kept apart, to be read
    ASSERT_TRUE(first.waitForStarted());
    QString log;
    const auto readLog = [&] { log += QString::fromLocal8Bit(first.readAllStandardError()); };
    ASSERT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(kStartMenu); }, 20s));
    ASSERT_TRUE(wmtest::WaitFor([] { return !wm::x11::FindWindowsByTitle(kMain).isEmpty(); }, 10s));
    // A second start given a page address must open a page window in the running copy, titled as
    // in pageWindow.
    start(second, {QStringLiteral("wordmere://home/en/dictionary/mywords.aspx")});
    ASSERT_TRUE(second.waitForFinished(20000));
    const QString pageWindow = QStringLiteral("My words - Wordmere");
    EXPECT_TRUE(wmtest::WaitFor([&] { return wmtest::Viewable(pageWindow); }, 20s)) << "a page window of the running copy";

    const auto main = wm::x11::FindWindowsByTitle(kMain);
    ASSERT_FALSE(main.isEmpty());
    wm::x11::RequestClose(main.first().id);
    ASSERT_TRUE(first.waitForFinished(15000));
    // The log is read after the exit, so it holds everything the program wrote to standard error.
    readLog();
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(log.contains(QLatin1String("Release of profile requested"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("still not deleted"))) << log.toStdString();
}

// A settings file the program did not write as it writes them: it starts
// all the same, reading what it can (a read-only file's "do not show the
// help" included) and leaving a file it may not write as it was.
TEST_F(RealProgram, StartsWhateverTheSettingsFileHolds)
{
    // Only ReadOnly leaves a readable donotshowstartup=1, so it alone is expected to start with
    // the start menu; the others start with the help window.
    enum class Kind { Junk, LongLine, Folder, DanglingLink, ReadOnly };
    const struct {
        const char* name;
        Kind kind;
        // The reference binds to the window title objects from WindowTitles, such as kHelp.
        const QString& window;  // the window it starts with
    } cases[] = {
        {"binary junk", Kind::Junk, kHelp},        {"a 10 MB line", Kind::LongLine, kHelp},
        {"a folder", Kind::Folder, kHelp},         {"a dangling link", Kind::DanglingLink, kHelp},
        {"read-only", Kind::ReadOnly, kStartMenu},
    };
    const QString path = settingsFile();
    // Owner write permission is restored first so a read-only file can be removed.
    // removeRecursively clears the folder case, and QFile::remove clears a file or a link.
    const auto clear = [&] {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QDir(path).removeRecursively();
        QFile::remove(path);
    };
    const auto put = [&](const QByteArray& content) {
        QFile f(path);
        // A fatal assertion here returns from the lambda only; the loop then goes on with whatever
        // put left.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        switch (c.kind) {
        case Kind::Junk: {
            QByteArray junk;
            // This makes 65536 bytes that cycle through values: i=0 gives 0, i=1 gives 239 (7919 %
            // 256), and i=2 gives 222.
            for (int i = 0; i < 65536; ++i)
                junk += char((i * 7919) % 256);
            put(junk);
            break;
        }
        case Kind::LongLine:
            // This is ten MiB of 'x' with no line break; qsizetype{10} makes the whole product a
            // qsizetype.
            put(QByteArray(qsizetype{10} * 1024 * 1024, 'x'));
            break;
        case Kind::Folder:
            ASSERT_TRUE(QDir().mkpath(path));
            break;
        case Kind::DanglingLink:
            // path becomes a link to path plus ".gone", a file that does not exist.
            ASSERT_TRUE(QFile::link(path + QStringLiteral(".gone"), path));
            break;
        case Kind::ReadOnly:
            put("[ayarlar]\ndonotshowstartup=1\n");
            // The file becomes readable by owner, group and others, and writable by none.
            ASSERT_TRUE(
                QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
            break;
        }
        // before holds the file's bytes as the program will find them; it is empty when the file
        // cannot be opened, as for the folder and the dangling link.
        const QByteArray before = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        start(first);
        EXPECT_TRUE(wmtest::WaitFor([&] { return wmtest::Viewable(c.window); }, 20s));
        EXPECT_EQ(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished(5000);
        // The read-only file must be byte for byte what it was before the program ran.
        if (c.kind == Kind::ReadOnly) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before) << "a read-only file stays as it was";
        }
        if (c.kind == Kind::Folder) {
            EXPECT_TRUE(QFileInfo(path).isDir()) << "the folder stays";
        }
    }
    // A final clear leaves no settings file and no read-only permissions behind for the next test.
    clear();
}

}  // namespace
