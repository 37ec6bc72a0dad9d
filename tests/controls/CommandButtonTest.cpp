// The skinned button's behaviour: press, release and click rules, the hover
// watch, the space bar, the access key, the tooltip and the saved properties.

#include "controls/CommandButton.h"
#include "ControlsTestPalette.h"
#include "TestSupport.h"
#include "controls/AccessKey.h"
#include "controls/BalloonTipWindow.h"
#include "controls/clsToolTip.h"

#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QKeyEvent>
#include <QTest>

using namespace wm;

namespace {

// Builds a 300 by 200 window holding a 100 by 30 style 1 button at (20, 20), gives it focus, and
// records every signal as a string in events. Tests compare whole event lists, so both the order
// of signals and their arguments are checked.
class ButtonFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseClassicPalette();
        window = std::make_unique<QWidget>();
        window->resize(300, 200);
        button = new CommandButton(window.get(), QStringLiteral("cmdSpeak"));
        button->setGeometry(20, 20, 100, 30);
        button->setButtonStyle(1);
        // The probe reads pointerOver each time it is called, so a test can make the pointer leave
        // or return by changing that field, with no real mouse movement.
        button->setPointerProbe([this] { return pointerOver; });
        QObject::connect(button, &CommandButton::Click, [this] { events << QStringLiteral("Click"); });
        // The four numbers are the button code, the shift state and the x and y coordinates in
        // button pixels, for example "MouseDown 1 0 10 10" for a plain left press at (10, 10).
        QObject::connect(button, &CommandButton::MouseDown, [this](int b, int s, int x, int y) {
            events << QStringLiteral("MouseDown %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y);
        });
        QObject::connect(button, &CommandButton::MouseUp, [this](int b, int s, int x, int y) {
            events << QStringLiteral("MouseUp %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y);
        });
        QObject::connect(button, &CommandButton::MouseIn, [this](int) { events << QStringLiteral("MouseIn"); });
        QObject::connect(button, &CommandButton::MouseOut, [this](int) { events << QStringLiteral("MouseOut"); });
        QObject::connect(button, &CommandButton::KeyDown,
                         [this](int k, int) { events << QStringLiteral("KeyDown %1").arg(k); });
        QObject::connect(button, &CommandButton::KeyPress,
                         [this](int k) { events << QStringLiteral("KeyPress %1").arg(k); });
        QObject::connect(button, &CommandButton::KeyUp, [this](int k, int) { events << QStringLiteral("KeyUp %1").arg(k); });
        window->show();
        window->activateWindow();
        // Focus can only land once the window is active, and the space-bar tests depend on the
        // button holding focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        button->setFocus();
        ASSERT_TRUE(wmtest::WaitFor([this] { return button->hasFocus(); }));
        // Until this point the probe reports nothing under the pointer.
        pointerOver = button;
    }

    void move(QPoint pos) { QTest::mouseMove(button, pos); }
    void press(QPoint pos, Qt::MouseButton which = Qt::LeftButton) { QTest::mousePress(button, which, {}, pos); }
    void release(QPoint pos, Qt::MouseButton which = Qt::LeftButton) { QTest::mouseRelease(button, which, {}, pos); }
    // sendEvent hands the key straight to the button and skips focus routing. The test without
    // focus therefore exercises the button's own focus check.
    void sendKey(QEvent::Type type, bool autoRepeat)
    {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), autoRepeat);
        QCoreApplication::sendEvent(button, &event);
    }
    // copy() gives an image that does not change when the button repaints, so two snapshots taken
    // at different moments can be compared.
    QImage look() const { return button->BackImage().copy(); }

    std::unique_ptr<QWidget> window;
    CommandButton* button = nullptr;
    QWidget* pointerOver = nullptr;
    QStringList events;
};

}  // namespace

// The button spans x 0 to 99 and y 0 to 29. A release at (100, 15) or (10, -1) lies one pixel
// outside and gives no Click, while (99, 29) is the last pixel inside. Left and middle both click,
// with codes 1 and 4. Right, code 2, still reports MouseDown and MouseUp but never presses. Click
// is expected before MouseUp.
TEST_F(ButtonFixture, ClickNeedsAPressAndReleaseInsideWithTheLeftButton)
{
    struct Case {
        const char* name;
        Qt::MouseButton which;
        QPoint releaseAt;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"left inside", Qt::LeftButton, {50, 15}, {"MouseDown 1 0 10 10", "Click", "MouseUp 1 0 50 15"}},
        {"right never presses", Qt::RightButton, {50, 15}, {"MouseDown 2 0 10 10", "MouseUp 2 0 50 15"}},
        {"left released right of the button", Qt::LeftButton, {100, 15}, {"MouseDown 1 0 10 10", "MouseUp 1 0 100 15"}},
        {"left released above", Qt::LeftButton, {10, -1}, {"MouseDown 1 0 10 10", "MouseUp 1 0 10 -1"}},
        {"middle inside", Qt::MiddleButton, {99, 29}, {"MouseDown 4 0 10 10", "Click", "MouseUp 4 0 99 29"}},
    };
    for (const Case& c : cases) {
        events.clear();
        press({10, 10}, c.which);
        EXPECT_EQ(button->IsPressed(), c.which != Qt::RightButton) << c.name;
        release(c.releaseAt, c.which);
        EXPECT_FALSE(button->IsPressed());
        EXPECT_EQ(events, c.expected) << c.name;
    }
}

// A right press must leave the hovered image unchanged, while a later left press changes it even
// though the right button was never released.
TEST_F(ButtonFixture, RightPressLooksLikeRest)
{
    move({10, 10});
    const QImage hovered = look();
    press({10, 10}, Qt::RightButton);
    EXPECT_EQ(look(), hovered);
    press({10, 10});
    EXPECT_NE(look(), hovered);
}

// The press survives the pointer leaving, but the button then draws unpressed. When the pointer
// returns, the pressed image comes back and the release clicks, because the pointer is over the
// button again.
TEST_F(ButtonFixture, MovingOutShowsUnpressedAndMovingBackRestoresThePress)
{
    move({10, 10});
    const QImage hovered = look();
    press({10, 10});
    const QImage pressed = look();
    ASSERT_NE(pressed, hovered);

    pointerOver = nullptr;  // the pointer leaves the button
    // Leaving is seen through the probe rather than through an event, so the test polls for up to
    // two seconds.
    ASSERT_TRUE(wmtest::WaitFor([this] { return !button->IsHovered(); }, std::chrono::milliseconds(2000)));
    EXPECT_TRUE(button->IsPressed());
    EXPECT_NE(look(), pressed);

    pointerOver = button;
    move({12, 12});
    EXPECT_EQ(look(), pressed);
    release({12, 12});
    EXPECT_EQ(events, QStringList({"MouseIn", "MouseDown 1 0 10 10", "MouseOut", "MouseIn", "Click", "MouseUp 1 0 12 12"}));
}

TEST_F(ButtonFixture, ReleaseOutsideAfterLeavingDoesNotClick)
{
    move({10, 10});
    press({10, 10});
    // Any widget other than the button counts as outside. The release at (150, 60) also falls
    // beyond the 100 by 30 button.
    pointerOver = window.get();
    ASSERT_TRUE(wmtest::WaitFor([this] { return events.contains(QStringLiteral("MouseOut")); }));
    release({150, 60});
    EXPECT_FALSE(events.contains(QStringLiteral("Click")));
}

// Each space press, repeated or not, emits KeyDown and KeyPress (32 is the space key code), which
// gives three pairs here. Auto-repeat releases emit nothing and keep the pressed image. Only the
// final non-repeat release clicks, then emits a MouseUp with left button and zero coordinates,
// then KeyUp. After it the button shows its rest image and is not hovered.
TEST_F(ButtonFixture, HoldingTheSpaceBarPressesOnceAndReleasingClicksOnce)
{
    const QImage rest = look();
    sendKey(QEvent::KeyPress, false);
    EXPECT_TRUE(button->IsPressed());
    const QImage pressed = look();
    EXPECT_NE(pressed, rest);
    sendKey(QEvent::KeyRelease, true);  // auto-repeat pairs while held
    sendKey(QEvent::KeyPress, true);
    sendKey(QEvent::KeyRelease, true);
    sendKey(QEvent::KeyPress, true);
    EXPECT_EQ(look(), pressed);
    sendKey(QEvent::KeyRelease, false);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(button->IsHovered());
    EXPECT_EQ(look(), rest);
    EXPECT_EQ(events, QStringList({"KeyDown 32", "KeyPress 32", "KeyDown 32", "KeyPress 32", "KeyDown 32", "KeyPress 32",
                                   "Click", "MouseUp 1 0 0 0", "KeyUp 32"}));
}

TEST_F(ButtonFixture, SpaceWithoutFocusDoesNotClick)
{
    window->setFocus();
    ASSERT_TRUE(wmtest::WaitFor([this] { return !button->hasFocus(); }));
    sendKey(QEvent::KeyPress, false);
    sendKey(QEvent::KeyRelease, false);
    EXPECT_FALSE(events.contains(QStringLiteral("Click")));
}

// The press must be gone as soon as setFocus returns, without waiting.
TEST_F(ButtonFixture, LosingFocusClearsThePress)
{
    press({10, 10});
    ASSERT_TRUE(button->IsPressed());
    window->setFocus();
    EXPECT_FALSE(button->IsPressed());
}

// In "Save && &Exit" the doubled ampersand is a literal one, so the key comes from the single
// ampersand before E and is reported in lower case. Alt+E sent to the window clicks once. After
// the button is disabled, a second Alt+E adds no click.
TEST_F(ButtonFixture, AccessKeyClicksWhenEnabled)
{
    button->setCaption(QStringLiteral("Save && &Exit"));
    EXPECT_EQ(button->AccessKey(), QChar(u'e'));
    QTest::keyClick(window.get(), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(events.count(QStringLiteral("Click")), 1);
    button->setButtonEnabled(false);
    QTest::keyClick(window.get(), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(events.count(QStringLiteral("Click")), 1);
}

// "&&&X" reads as a literal ampersand followed by &X and gives x. A trailing or lone ampersand has
// no following letter and gives no key, as do "a&&b" and an empty string.
TEST(AccessKey, FirstSingleAmpersand)
{
    const QList<QPair<QString, QChar>> cases = {
        {QStringLiteral("Save && &Exit"), u'e'},
        {QStringLiteral("&Open"), u'o'},
        {QStringLiteral("Speak / &Telaffuz"), u't'},
        {QStringLiteral("&&&X"), u'x'},
        {QStringLiteral("No key"), QChar()},
        {QStringLiteral("a&&b"), QChar()},
        {QStringLiteral("x&"), QChar()},
        {QStringLiteral("&"), QChar()},
        {QStringLiteral("A"), QChar()},
        {QString(), QChar()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccessKeyOf(c.first), c.second) << c.first.toStdString();
}

// Style 3 switches Transparent off and masks the button with RoundedButtonRegion of its size. The
// mask is rebuilt on resize, for example to 80 by 40, and style 0 removes it.
TEST_F(ButtonFixture, StyleThreeSetsItsRegionAndTurnsTransparentOff)
{
    button->setTransparent(true);
    button->setButtonStyle(3);
    EXPECT_FALSE(button->Transparent());
    EXPECT_EQ(button->mask(), RoundedButtonRegion(100, 30));
    button->resize(80, 40);
    EXPECT_EQ(button->mask(), RoundedButtonRegion(80, 40));
    button->setButtonStyle(0);
    EXPECT_TRUE(button->mask().isEmpty());
}

// Width 4 is raised to 10 while the height of 30 is kept.
TEST_F(ButtonFixture, TinySizesGrowToTenPixels)
{
    button->resize(4, 30);
    EXPECT_EQ(button->size(), QSize(10, 30));
}

// Setting the text and then the title must reuse one BalloonTipWindow. It is a child of the window
// rather than of the button, so the search starts at the window. The button also fixes title icon
// 1, text colour (255, 0, 128) and a white background.
TEST_F(ButtonFixture, SettingTheTooltipTwiceLeavesOneTipWindow)
{
    button->setToolTipT(QStringLiteral("Reads the text aloud"));
    button->setToolTipTitle(QStringLiteral("Speak"));
    const auto tips = window->findChildren<BalloonTipWindow*>();
    ASSERT_EQ(tips.size(), 1);
    BalloonTipWindow* tip = tips.first();
    EXPECT_EQ(tip, button->ToolTipObject()->ToolTipHandle());
    EXPECT_TRUE(tip->HasTool(button));
    EXPECT_EQ(tip->Title(), QStringLiteral("Speak"));
    EXPECT_EQ(tip->TitleIcon(), 1);
    EXPECT_EQ(tip->TextColour(), QColor(255, 0, 128));
    EXPECT_EQ(tip->BackColour(), QColor(Qt::white));

    // Resting over the button shows the tip; leaving hides it.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(button, &help);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->ShownText(), QStringLiteral("Reads the text aloud"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_FALSE(tip->isVisible());
}

// Even with no title set, the button passes icon 1 along with an empty title.
TEST_F(ButtonFixture, ButtonAlwaysSendsTheTitleWithItsIcon)
{
    button->setToolTipT(QStringLiteral("text only"));
    EXPECT_EQ(button->ToolTipObject()->ToolTipHandle()->TitleIcon(), 1);
    EXPECT_EQ(button->ToolTipObject()->ToolTipHandle()->Title(), QString());
}

// AddTool fails before Create. A second AddTool for an already registered tool returns false and
// adds no tool, yet the title and icon passed with it are still stored.
TEST(ClsToolTip, AddToolRefusesARegisteredToolButKeepsTitle)
{
    QWidget owner;
    QWidget tool(&owner);
    clsToolTip tip;
    EXPECT_FALSE(tip.AddTool(&tool, &owner, QStringLiteral("x")));  // no window yet
    ASSERT_TRUE(tip.Create(&owner));
    EXPECT_TRUE(tip.AddTool(&tool, &owner, QStringLiteral("first"), QStringLiteral("One"), 1));
    EXPECT_FALSE(tip.AddTool(&tool, &owner, QStringLiteral("second text"), QStringLiteral("Two"), 2));
    EXPECT_EQ(tip.ToolTipHandle()->ToolCount(), 1);
    EXPECT_EQ(tip.ToolTipTitle(), QStringLiteral("Two"));
    EXPECT_EQ(tip.ToolTipIcon(), 2);
    EXPECT_EQ(tip.MaxTextLength(), 6);
}

// Colours set before Create are dropped. Once the window exists, setForeColor takes effect at
// once. The classic palette keeps the default colours known.
TEST(ClsToolTip, ColoursBeforeCreateAreNotKept)
{
    UseClassicPalette();
    QWidget owner;
    clsToolTip tip;
    tip.setForeColor(RGBColour(255, 0, 0));
    tip.setBackColor(RGBColour(0, 255, 0));
    ASSERT_TRUE(tip.Create(&owner));
    EXPECT_NE(tip.ToolTipHandle()->TextColour(), QColor(255, 0, 0));
    EXPECT_NE(tip.ToolTipHandle()->BackColour(), QColor(0, 255, 0));
    tip.setForeColor(RGBColour(255, 0, 0));
    EXPECT_EQ(tip.ToolTipHandle()->TextColour(), QColor(255, 0, 0));
}

// A second Create returns true and keeps the same window. setBalloon(false) before Create gives a
// plain window. Destroying the clsToolTip deletes its window, which the QPointer observes as null.
TEST(ClsToolTip, ReleasingDestroysTheWindowAndCreateTwiceKeepsOne)
{
    QWidget owner;
    QPointer<BalloonTipWindow> window;
    {
        clsToolTip tip;
        tip.setBalloon(false);
        ASSERT_TRUE(tip.Create(&owner));
        window = tip.ToolTipHandle();
        ASSERT_TRUE(tip.Create(&owner));
        EXPECT_EQ(tip.ToolTipHandle(), window.data());
        EXPECT_FALSE(window->IsBalloon());
    }
    EXPECT_TRUE(window.isNull());
}

// A new button's caption defaults to its name and it saves nothing. Each of the six setters adds
// exactly one saved entry, while untouched properties such as MaskColor stay out of Changes.
// Loading restores every value, derives the access key g from "&Go", and saves back the same map.
TEST(CommandButtonProperties, DefaultsAreNotStoredAndValuesRoundTrip)
{
    CommandButton fresh(nullptr, QStringLiteral("cmdGo"));
    EXPECT_EQ(fresh.Caption(), QStringLiteral("cmdGo"));
    EXPECT_TRUE(fresh.SaveProperties().isEmpty());

    CommandButton source(nullptr, QStringLiteral("cmdGo"));
    source.setCaption(QStringLiteral("&Go"));
    source.setButtonStyle(3);
    source.setBEVEL(4);
    source.setBackColor(RGBColour(1, 2, 3));
    source.setToolTipT(QStringLiteral("tip"));
    source.setDefCurHand(true);
    EXPECT_TRUE(source.Changes().Contains(QStringLiteral("BEVEL")));
    EXPECT_FALSE(source.Changes().Contains(QStringLiteral("MaskColor")));
    const QVariantMap saved = source.SaveProperties();
    EXPECT_EQ(saved.size(), 6);
    EXPECT_EQ(saved.value(QStringLiteral("BEVEL")).toInt(), 4);

    CommandButton loaded(nullptr, QStringLiteral("cmdGo"));
    loaded.LoadProperties(saved);
    EXPECT_EQ(loaded.Caption(), QStringLiteral("&Go"));
    EXPECT_EQ(loaded.AccessKey(), QChar(u'g'));
    EXPECT_EQ(loaded.ButtonStyle(), 3);
    EXPECT_EQ(loaded.BackColor(), RGBColour(1, 2, 3));
    EXPECT_EQ(loaded.ToolTipT(), QStringLiteral("tip"));
    EXPECT_TRUE(loaded.DefCurHand());
    EXPECT_EQ(loaded.ToolTipObject(), nullptr);  // loading does not build the tooltip
    EXPECT_EQ(loaded.SaveProperties(), saved);
}
