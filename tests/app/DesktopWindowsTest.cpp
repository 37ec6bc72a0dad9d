// The real program on a desktop with a window manager (the test bed's
// icewm): windows closed by the desktop, and the pop-up dictionary dragged
// by its title with the desktop's own move.
#include "DesktopDriver.h"
#include "WindowTitles.h"
#include "platform/x11/X11Windows.h"

#include <QProcess>
#include <QRect>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

namespace {

using namespace std::chrono_literals;

using namespace wmtest::titles;

// The mapped window with exactly this title, and where it is on the screen.
std::optional<QRect> shownAt(const QString& title)
{
    QRect place;
    if (!wmtest::Viewable(title, &place))
        return std::nullopt;
    return place;
}

class DesktopWindows : public wmtest::RealProgramFixture {
protected:
    void TearDown() override
    {
        wmtest::RunTool(QStringLiteral("xdotool"), {"mouseup", "1"});
        RealProgramFixture::TearDown();
    }

    // A normal start, then a second start that shows the pop-up dictionary.
    void startWithThePopUp()
    {
        setting("ayarlar", "donotshowstartup", "1");
        start(first);
        ASSERT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(kStartMenu); }, 20s));
        showThePopUpAgain();
    }
    void showThePopUpAgain()
    {
        start(second);
        ASSERT_TRUE(second.waitForFinished(20000));
        ASSERT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(kPopup); }, 5s));
        wmtest::Pause(500ms, "the window manager places it and settles");
    }
    bool closeByTheDesktop(const QString& title) { return wmtest::RunTool(QStringLiteral("wmctrl"), {"-F", "-c", title}); }
};

TEST_F(DesktopWindows, ClosingTheFirstRunHelpByTheDesktopEndsTheProgram)
{
    const QList<std::pair<const char*, std::function<bool()>>> closes{
        {"the window manager's close", [this] { return closeByTheDesktop(kHelp); }},
        {"Alt+F4",
         [] {
             if (!wmtest::RunTool(QStringLiteral("wmctrl"), {"-F", "-a", kHelp}))  // focused first
                 return false;
             if (!wmtest::WaitFor([] { return wmtest::Xdotool({"getactivewindow", "getwindowname"}) == kHelp; }, 5s))
                 return false;
             return wmtest::RunTool(QStringLiteral("xdotool"), {"key", "alt+F4"});
         }},
    };
    for (const auto& [name, close] : closes) {
        SCOPED_TRACE(name);
        start(first);
        ASSERT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(kHelp); }, 20s));
        ASSERT_TRUE(close());
        EXPECT_TRUE(first.waitForFinished(2000)) << "the process ends with its window";
        EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first.exitCode(), 0);
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(5000);
        }
    }

    // The next start is a first start again, not a second copy.
    start(second);
    EXPECT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(kHelp); }, 20s));
    EXPECT_EQ(second.state(), QProcess::Running);
}

TEST_F(DesktopWindows, TheDesktopsCloseHidesThePopUpAndTheMainWindowsCloseEndsTheProgram)
{
    startWithThePopUp();
    ASSERT_TRUE(closeByTheDesktop(kPopup));
    EXPECT_TRUE(wmtest::WaitFor([] { return !wmtest::Viewable(kPopup); }, 5s));
    wmtest::Pause(500ms, "time for the program to end, which it must not");
    EXPECT_EQ(first.state(), QProcess::Running);
    showThePopUpAgain();

    // The main window, shown by the desktop's hand (nothing in the program
    // shows it without a page), closed by the desktop: the program ends.
    const auto main = wm::x11::FindWindowsByTitle(kMain);
    ASSERT_EQ(main.size(), 1);
    ASSERT_TRUE(wmtest::RunTool(QStringLiteral("xdotool"), {"windowmap", QString::number(main.first().id)}));
    ASSERT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(kMain); }, 5s));
    ASSERT_TRUE(closeByTheDesktop(kMain));
    EXPECT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitCode(), 0);
}

TEST_F(DesktopWindows, ThePopUpDraggedWithAPauseComesBackWhereItWasDropped)
{
    startWithThePopUp();
    const std::optional<QRect> before = shownAt(kPopup);
    ASSERT_TRUE(before);
    // The title label, 1170,90 3285x300 twips: press near its middle.
    const QPoint press = before->topLeft() + QPoint(150, 15);
    const QPoint halfway = press + QPoint(-300, -250);
    const QPoint dropped = press + QPoint(-600, -500);
    auto mouse = [](const QStringList& arguments) { return wmtest::RunTool(QStringLiteral("xdotool"), arguments); };
    auto to = [](QPoint p) { return QStringList{"mousemove", QString::number(p.x()), QString::number(p.y())}; };
    ASSERT_TRUE(mouse(to(press)));
    wmtest::Pause(300ms, "the pointer arrives before the press");
    ASSERT_TRUE(mouse({"mousedown", "1"}));
    wmtest::Pause(300ms, "the press lands before the drag");
    ASSERT_TRUE(mouse(to(press + QPoint(-10, -10))));
    ASSERT_TRUE(mouse(to(halfway)));
    wmtest::Pause(1500ms, "a pause with the button held is what is tested");
    ASSERT_TRUE(mouse(to(dropped + QPoint(10, 10))));
    ASSERT_TRUE(mouse(to(dropped)));
    wmtest::Pause(300ms, "the last move lands before the release");
    ASSERT_TRUE(mouse({"mouseup", "1"}));

    const QPoint expected = before->topLeft() + (dropped - press);
    ASSERT_TRUE(wmtest::WaitFor(
        [&] {
            const auto now = shownAt(kPopup);
            return now && now->topLeft() == expected;
        },
        5s))
        << "the desktop moved the window";
    // Saved in twips, 15 to a pixel.
    EXPECT_TRUE(wmtest::WaitFor(
        [&] {
            return setting("ayarlar", "lookup_left") == QString::number(expected.x() * 15) &&
                   setting("ayarlar", "lookup_top") == QString::number(expected.y() * 15);
        },
        3s))
        << setting("ayarlar", "lookup_left").toStdString() << " " << setting("ayarlar", "lookup_top").toStdString();

    first.kill();
    first.waitForFinished(5000);
    start(first);
    ASSERT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(kStartMenu); }, 20s));
    showThePopUpAgain();
    const std::optional<QRect> after = shownAt(kPopup);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->topLeft(), expected);
}

}  // namespace
