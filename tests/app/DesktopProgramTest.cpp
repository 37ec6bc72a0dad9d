// The real programs on a desktop with a window manager: the pick menu's link
// and a second start with an address open pages in the running program; the
// running program ends only its own pick menu; the start menu's exit takes
// only a left click.
#include "DesktopDriver.h"
#include "WindowTitles.h"
#include "core/Sites.h"
#include "platform/x11/X11Windows.h"

#include <QProcess>
#include <QRect>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace {

using namespace std::chrono_literals;

using namespace wmtest::titles;

// The start menu: the window of that title and size (message boxes and the
// home page's window carry the program's name as their title too).
bool isStartMenu(const QRect& place)
{
    return place.size() == QSize(600, 335);
}

QRect startMenu()
{
    for (const QRect& place : wmtest::MappedWindows(kStartMenu))
        if (isStartMenu(place))
            return place;
    return QRect();
}

int startMenus()
{
    const QList<QRect> places = wmtest::MappedWindows(kStartMenu);
    return int(std::count_if(places.begin(), places.end(), isStartMenu));
}

// Whether the built-in home page shows in a page window.
bool homePageShown()
{
    const QList<QRect> places = wmtest::MappedWindows(kHomePage);
    return std::any_of(places.begin(), places.end(), [](const QRect& place) { return !isStartMenu(place); });
}

// Mapped page windows of the program whose page has named itself: their
// titles name the program ("<page> - Wordmere", or the page's title alone
// where it names the program), and so does the start menu's, told apart by
// its size. (A refused "javascript:" address would name a blank page in
// one, a "file:" address show the file's name or address.)
int pageWindows()
{
    const QString ids = wmtest::Xdotool({"search", "--onlyvisible", "--name", "Wordmere"});
    return (ids.isEmpty() ? 0 : int(ids.split(u'\n').size())) - startMenus();
}

class DesktopProgram : public wmtest::RealProgramFixture {
protected:
    void SetUp() override
    {
        wmtest::Xdotool({"mousemove", "1200", "1000"});
        setting("ayarlar", "donotshowstartup", "1");
        ASSERT_NO_FATAL_FAILURE(start(first));
        ASSERT_TRUE(wmtest::WaitFor([] { return startMenu().isValid(); }, 30s));
        ASSERT_TRUE(wmtest::WaitFor([] { return !wm::x11::FindWindowsByTitle(kMain).isEmpty(); }, 15s));
        wmtest::Pump(1500ms);  // the poll and the input engine run once the main window exists
    }
    void TearDown() override
    {
        for (QProcess* p : {&first, &second, &pickpad, &other}) {
            if (p->state() != QProcess::NotRunning) {
                ::kill(pid_t(p->processId()), SIGCONT);
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // `wordmere ADDRESS` while the first copy runs: it ends at once.
    void startAgain(const QString& address)
    {
        second.start(folder.program(QStringLiteral("wordmere")), {address});
        ASSERT_TRUE(second.waitForFinished(20000));
        EXPECT_EQ(second.exitCode(), 0);
    }

    // Our own pick menu, started from the program folder; its place on screen.
    QRect startPickMenu()
    {
        setting("BalloonMessage", "Left", "4500");
        setting("BalloonMessage", "Top", "3000");
        pickpad.setProcessChannelMode(QProcess::ForwardedChannels);
        pickpad.start(folder.program(QStringLiteral("pickpad")), {});
        EXPECT_TRUE(pickpad.waitForStarted());
        QRect at;
        EXPECT_TRUE(wmtest::WaitFor([&] { return !(at = wmtest::MappedWindows(kPickMenu).value(0)).isNull(); }, 10s))
            << "no pick menu";
        wmtest::Pump(300ms);
        return at;
    }

    void click(QPoint at, const char* button)
    {
        wmtest::Xdotool(
            {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", QString::fromLatin1(button)});
    }

    QProcess pickpad, other;
};

TEST_F(DesktopProgram, ThePickMenusLinkOpensTheBuiltInHomePageInTheRunningProgram)
{
    if (!wm::HomeSite().startsWith(QStringLiteral("wordmere://")))
        GTEST_SKIP() << "this build's home site is on the web: the desktop's browser opens it";
    const QRect menu = startPickMenu();
    click(menu.topLeft() + QPoint(200, 107), "1");  // on the link
    ASSERT_TRUE(pickpad.waitForFinished(5000));
    EXPECT_EQ(pickpad.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(wmtest::WaitFor(homePageShown, 30s)) << "the home page in a page window";
    EXPECT_EQ(pageWindows(), 1);
    EXPECT_EQ(setting("PrevInstance", "OpenAddress"), QString()) << "cleared by the running copy";
    EXPECT_EQ(setting("PrevInstance", "PrevInstance"), QStringLiteral("False"));
    EXPECT_FALSE(wmtest::Viewable(kPopup)) << "the page instead of the pop-up dictionary";
    EXPECT_EQ(first.state(), QProcess::Running);
    // Nothing was chosen.
    EXPECT_EQ(setting("BalloonMessage", "unloadwithchoice"), QStringLiteral("0"));
    EXPECT_EQ(setting("BalloonMessage", "unload"), QStringLiteral("0"));
}

TEST_F(DesktopProgram, ASecondStartWithAnAddressOpensItAndOtherAddressesAreRefused)
{
    // Refused: the second start is then a plain one (the pop-up dictionary).
    for (const char* refused : {"file:///etc/passwd", "javascript:document.title='x'"}) {
        SCOPED_TRACE(refused);
        startAgain(QString::fromLatin1(refused));
        EXPECT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(kPopup); }, 5s));
        EXPECT_TRUE(wmtest::WaitFor([&] { return setting("PrevInstance", "PrevInstance") == "False"; }, 3s));
        EXPECT_EQ(setting("PrevInstance", "OpenAddress"), QString());
        wmtest::Pump(3000ms);
        EXPECT_EQ(pageWindows(), 0);
    }

    startAgain(QStringLiteral("wordmere://home/About/VOA.htm"));
    EXPECT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(kVersionPage); }, 30s));
    EXPECT_EQ(pageWindows(), 1);
    EXPECT_EQ(setting("PrevInstance", "OpenAddress"), QString());
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(DesktopProgram, EscClosesOurOwnPickMenuButLeavesAnotherProgramsWindowOfThatTitle)
{
    // Another program's window called "HotkeyBalloon" that ignores close
    // requests, and our own pick menu, which stops answering.
    other.start(wmtest::ProgramPath(QStringLiteral("wordmere-test-close-target")), {kPickMenu, "stubborn"});
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(wmtest::WaitFor([&] { return wmtest::HasWindowOf(kPickMenu, other.processId()); }));
    startPickMenu();
    ::kill(pid_t(pickpad.processId()), SIGSTOP);

    wmtest::Xdotool({"key", "Escape"});  // the running program closes the pick menu
    ASSERT_TRUE(pickpad.waitForFinished(10000)) << "our own pick menu is ended";
    EXPECT_EQ(pickpad.exitStatus(), QProcess::CrashExit);
    wmtest::Pump(4000ms);  // well after the bound of the wait
    EXPECT_EQ(other.state(), QProcess::Running) << "another program is left alone";
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(DesktopProgram, ExitToWindowsAndTheClosePictureTakeOnlyALeftClick)
{
    const QRect menu = startMenu();
    ASSERT_TRUE(menu.isValid());
    const QPoint exitLabel = menu.topLeft() + QPoint(504 + 30, 308 + 7);
    const QPoint closePicture = menu.topLeft() + QPoint(490 + 7, 308 + 7);
    for (const QPoint at : {exitLabel, closePicture}) {
        for (const char* button : {"3", "2"}) {
            click(at, button);
            wmtest::Xdotool({"key", "Escape"});  // a context menu, if one came up
        }
    }
    EXPECT_FALSE(first.waitForFinished(1500)) << "a right or middle click does nothing";
    EXPECT_TRUE(startMenu().isValid());

    click(exitLabel, "1");
    ASSERT_TRUE(first.waitForFinished(15000)) << "a left click exits";
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

}  // namespace
