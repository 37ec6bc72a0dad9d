// Where windows go on a screen: the placement rule, the screen a window is
// on, and the window-side piece that applies them when a window is shown.
#include "ui/ScreenFit.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

struct FitCase {
    const char* name;
    QRect wanted;
    QRect available;
    QSize smallest;
    QRect expected;
};

TEST(ScreenFit, PlacesTheWindowWithinTheAvailableArea)
{
    // 1366 x 768 with a 28-pixel panel at the bottom; the same screen at
    // twice the scale (683 x 384), with a 16-pixel panel at the top.
    const QRect panelBelow(0, 0, 1366, 740);
    const QRect small(0, 0, 683, 384);
    const QRect panelAbove(0, 16, 683, 368);
    const FitCase cases[] = {
        {"fits as it is", QRect(378, 134, 610, 500), panelBelow, QSize(), QRect(378, 134, 610, 500)},
        {"fits exactly", QRect(0, 0, 1366, 740), panelBelow, QSize(), QRect(0, 0, 1366, 740)},
        {"partly off the left edge", QRect(-50, 100, 610, 500), panelBelow, QSize(), QRect(0, 100, 610, 500)},
        {"partly off the right edge", QRect(1000, 100, 610, 500), panelBelow, QSize(), QRect(756, 100, 610, 500)},
        {"partly off the top edge", QRect(100, -40, 343, 130), panelBelow, QSize(), QRect(100, 0, 343, 130)},
        {"under a panel at the top", QRect(100, 4, 343, 130), panelAbove, QSize(), QRect(100, 16, 343, 130)},
        {"partly under the bottom panel", QRect(100, 600, 610, 500), panelBelow, QSize(), QRect(100, 240, 610, 500)},
        {"off two edges at once", QRect(1300, 700, 343, 130), panelBelow, QSize(), QRect(1023, 610, 343, 130)},
        {"whole screen away (a screen removed)", QRect(2000, 900, 343, 130), panelBelow, QSize(),
         QRect(1023, 610, 343, 130)},
        {"far away at negative coordinates", QRect(-3000, -2000, 343, 130), panelBelow, QSize(), QRect(0, 0, 343, 130)},
        // The main window centred on a 2x screen: 116 pixels too high, its
        // page gives up the height.
        {"lower than the window, shrinks", QRect(37, -58, 610, 500), small, QSize(610, 260), QRect(37, 0, 610, 384)},
        {"shrinks below a top panel", QRect(37, -58, 610, 500), panelAbove, QSize(610, 260), QRect(37, 16, 610, 368)},
        {"shrinks only down to its smallest", QRect(37, -58, 610, 500), small, QSize(610, 420), QRect(37, 0, 610, 420)},
        {"shrinks both ways", QRect(-100, -100, 900, 680), small, QSize(320, 240), QRect(0, 0, 683, 384)},
        // Fixed artwork larger than the screen: the title bar stays in reach.
        {"fixed artwork taller than the screen", QRect(17, -48, 650, 480), small, QSize(), QRect(17, 0, 650, 480)},
        {"fixed artwork below a top panel", QRect(17, 300, 650, 480), panelAbove, QSize(), QRect(17, 16, 650, 480)},
        {"fixed artwork larger both ways", QRect(-100, 200, 800, 600), small, QSize(), QRect(0, 0, 800, 600)},
        {"a smallest size larger than wanted does not grow it", QRect(10, 10, 300, 200), small, QSize(610, 480),
         QRect(10, 10, 300, 200)},
        // A screen to the left of the primary one, at negative coordinates.
        {"on a screen left of the primary", QRect(-1400, 50, 600, 335), QRect(-1280, 0, 1280, 1024), QSize(),
         QRect(-1280, 50, 600, 335)},
        {"on a screen above the primary", QRect(100, -1200, 610, 500), QRect(0, -1080, 1920, 1050), QSize(),
         QRect(100, -1080, 610, 500)},
        {"no screen area: left as it is", QRect(-50, -50, 610, 500), QRect(), QSize(), QRect(-50, -50, 610, 500)},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(wm::FitOnScreen(c.wanted, c.available, c.smallest), c.expected) << c.name;
}

struct ScreenCase {
    const char* name;
    QRect wanted;
    QList<QRect> screens;
    int expected;
};

TEST(ScreenFit, FindsTheScreenHoldingMostOfTheWindow)
{
    const QRect laptop(0, 0, 1366, 768);
    const QRect right(1366, 0, 1920, 1080);
    const QRect left(-1280, 0, 1280, 1024);
    const ScreenCase cases[] = {
        {"on the only screen", QRect(100, 100, 610, 500), {laptop}, 0},
        {"partly off the only screen", QRect(1200, 600, 610, 500), {laptop}, 0},
        {"across two screens, mostly on the second", QRect(1200, 100, 610, 500), {laptop, right}, 1},
        {"across two screens, mostly on the first", QRect(1000, 100, 610, 500), {laptop, right}, 0},
        {"on a screen at negative coordinates", QRect(-600, 100, 400, 300), {laptop, left}, 1},
        {"where a removed screen was", QRect(2000, 100, 610, 500), {laptop}, -1},
        {"no screens", QRect(0, 0, 100, 100), {}, -1},
    };
    for (const ScreenCase& c : cases)
        EXPECT_EQ(wm::ScreenFor(c.wanted, c.screens), c.expected) << c.name;
}

// The window side, on the test's screen (whatever its size).
class ScreenFitWindow : public testing::Test {
protected:
    void SetUp() override
    {
        screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        area = screen->availableGeometry();
        ASSERT_FALSE(area.isEmpty());
    }
    void showAndWait(QWidget& window)
    {
        window.show();
        ASSERT_TRUE(wmtest::WaitFor([&] { return window.isVisible(); }, 5s));
        wmtest::Pump(50ms);
    }

    QScreen* screen = nullptr;
    QRect area;
};

TEST_F(ScreenFitWindow, BringsAWindowSavedOffTheScreenBackWhenShown)
{
    QWidget window;
    new wm::ScreenFit(&window);
    window.resize(300, 200);
    window.move(area.right() + 2000, area.bottom() + 500);  // where a removed screen was
    showAndWait(window);
    EXPECT_TRUE(area.contains(window.frameGeometry())) << "at " << window.x() << ',' << window.y();
    EXPECT_EQ(window.size(), QSize(300, 200));

    // Hidden, moved off again (a saved position) and shown: back again.
    window.hide();
    window.move(area.left() - 1000, area.top() - 1000);
    showAndWait(window);
    EXPECT_EQ(window.frameGeometry().topLeft(), area.topLeft());
}

TEST_F(ScreenFitWindow, ShrinksAWindowLargerThanTheScreenAsFarAsItsDesignAllows)
{
    QWidget window;
    auto* fit = new wm::ScreenFit(&window, QSize(100, 80));
    const QSize wanted = area.size() + QSize(200, 150);
    window.resize(wanted);
    showAndWait(window);
    EXPECT_EQ(window.frameGeometry(), area);
    // What the window is grown back to when made smaller: as much as fits
    // (its frame and all).
    EXPECT_EQ(fit->MinimumOnScreen(wanted), window.size());
    EXPECT_EQ(fit->MinimumOnScreen(QSize(50, 40)), QSize(50, 40));

    // A size its owner gives it later is its own: the next show keeps it.
    window.hide();
    window.resize(area.size() / 2);
    showAndWait(window);
    EXPECT_EQ(window.size(), area.size() / 2);
}

TEST_F(ScreenFitWindow, CentresOnTheScreenOnlyAtTheFirstShow)
{
    QWidget window;
    auto* fit = new wm::ScreenFit(&window);
    fit->setCentreOnFirstShow(true);
    window.resize(200, 100);
    showAndWait(window);
    // Centred as the window's own rectangle (the frame may add a pixel or two).
    EXPECT_LE((window.frameGeometry().center() - screen->geometry().center()).manhattanLength(), 4);
    window.hide();
    window.move(area.topLeft() + QPoint(5, 7));
    showAndWait(window);
    EXPECT_EQ(window.pos(), area.topLeft() + QPoint(5, 7)) << "moved by its owner, then shown: stays";
}

TEST_F(ScreenFitWindow, FixedWindowLargerThanTheScreenKeepsItsTitleBarInReach)
{
    QWidget window;
    new wm::ScreenFit(&window);  // no smaller size allowed
    const QSize wanted = area.size() + QSize(100, 100);
    window.resize(wanted);
    window.move(area.left() - 300, area.top() - 300);
    showAndWait(window);
    EXPECT_EQ(window.size(), wanted);
    EXPECT_EQ(window.frameGeometry().topLeft(), area.topLeft());
}

}  // namespace
