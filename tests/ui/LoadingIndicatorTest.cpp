// The "Loading." box: its text cycles while it is on screen, and its timer
// rests (no wake-ups) while the box or its window is hidden.
#include "ui/LoadingIndicator.h"

#include "TestSupport.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(LoadingIndicatorTest, TheTimerRunsOnlyWhileTheBoxIsOnScreen)
{
    QWidget window;
    auto* box = new wm::LoadingIndicator(&window, 20);
    EXPECT_FALSE(box->timer()->isActive()) << "a window not yet shown";

    window.show();
    EXPECT_TRUE(box->timer()->isActive());
    EXPECT_TRUE(wmtest::WaitFor([&] { return box->counter() == 3; }, 2s));

    window.hide();  // the box stays shown in a hidden window
    EXPECT_FALSE(box->timer()->isActive());
    const int kept = box->counter();
    const QString text = box->label()->text();
    wmtest::Pause(100ms, "ticks would have advanced the counter");
    EXPECT_EQ(box->counter(), kept);
    EXPECT_EQ(box->label()->text(), text);

    window.show();
    EXPECT_TRUE(box->timer()->isActive());
    box->hide();  // the box itself hidden in a visible window
    EXPECT_FALSE(box->timer()->isActive());
    box->show();
    EXPECT_TRUE(box->timer()->isActive());
}

TEST(LoadingIndicatorTest, TheTextFollowsTheCounterAcrossARest)
{
    QWidget window;
    auto* box = new wm::LoadingIndicator(&window, 1000);
    window.show();
    box->Tick();
    box->Tick();
    window.hide();
    window.show();
    box->Tick();
    EXPECT_EQ(box->counter(), 3);
    EXPECT_EQ(box->label()->text(), QStringLiteral("Loading..."));
    box->Tick();
    box->Tick();
    EXPECT_EQ(box->counter(), 0) << "back to 0 at 5";
    box->Tick();
    EXPECT_EQ(box->label()->text(), QStringLiteral("Loading."));
}

}  // namespace
