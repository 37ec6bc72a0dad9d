// Labels and pictures that act on a click: only the left button, pressed
// and released over them, counts.
#include "ui/ClickLabel.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Step {
    QEvent::Type type;
    Qt::MouseButton button;
    QPoint at;
};

void send(wm::ClickLabel& label, const Step& step)
{
    // Qt mouse events carry the buttons still held after the event. A press or double click holds
    // its own button, and a release holds none, so a left release reports Qt::NoButton here.
    const Qt::MouseButtons held = step.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(step.button);
    // The label gets both the local position and its global mapping, so it can judge whether a
    // release lands over it. sendEvent delivers the event at once, so the spies have counted it
    // before the next step is sent.
    QMouseEvent event(step.type, QPointF(step.at), label.mapToGlobal(QPointF(step.at)), step.button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &event);
}

constexpr auto kPress = QEvent::MouseButtonPress;
constexpr auto kRelease = QEvent::MouseButtonRelease;
constexpr auto kDouble = QEvent::MouseButtonDblClick;
// kInside lies within the 100 by 16 label that each case resizes to. kOutside, at x 150, lies to
// its right, for a release that ends elsewhere.
const QPoint kInside(10, 5);
const QPoint kOutside(150, 5);

// Each case counts pressed and clicked emissions. Only a left press signals pressed, and only a
// left press followed by a left release inside signals clicked. In "double click", press, release,
// double-click and release give 2 and 2, so the double-click event counts as a second press. A
// stray release after a click adds nothing, so the press is forgotten once it has clicked.
TEST(ClickLabel, OnlyALeftClickOverItActs)
{
    const struct {
        const char* name;
        QList<Step> steps;
        int pressed;
        int clicked;
    } cases[] = {
        {"left click", {{kPress, Qt::LeftButton, kInside}, {kRelease, Qt::LeftButton, kInside}}, 1, 1},
        {"right click", {{kPress, Qt::RightButton, kInside}, {kRelease, Qt::RightButton, kInside}}, 0, 0},
        {"middle click", {{kPress, Qt::MiddleButton, kInside}, {kRelease, Qt::MiddleButton, kInside}}, 0, 0},
        {"left pressed, released elsewhere",
         {{kPress, Qt::LeftButton, kInside}, {kRelease, Qt::LeftButton, kOutside}},
         1,
         0},
        {"a release alone", {{kRelease, Qt::LeftButton, kInside}}, 0, 0},
        {"right pressed, left released", {{kPress, Qt::RightButton, kInside}, {kRelease, Qt::LeftButton, kInside}}, 0, 0},
        {"left pressed, right released", {{kPress, Qt::LeftButton, kInside}, {kRelease, Qt::RightButton, kInside}}, 1, 0},
        {"double click",
         {{kPress, Qt::LeftButton, kInside},
          {kRelease, Qt::LeftButton, kInside},
          {kDouble, Qt::LeftButton, kInside},
          {kRelease, Qt::LeftButton, kInside}},
         2,
         2},
        {"left click, then a stray release",
         {{kPress, Qt::LeftButton, kInside}, {kRelease, Qt::LeftButton, kInside}, {kRelease, Qt::LeftButton, kInside}},
         1,
         1},
    };
    for (const auto& c : cases) {
        // A fresh label per case keeps a press left over from one case out of the next one's
        // counts.
        wm::ClickLabel label(QStringLiteral(" Exit to Windows"));
        label.resize(100, 16);
        QSignalSpy pressed(&label, &wm::ClickLabel::pressed);
        QSignalSpy clicked(&label, &wm::ClickLabel::clicked);
        for (const Step& step : c.steps)
            send(label, step);
        EXPECT_EQ(pressed.size(), c.pressed) << c.name;
        EXPECT_EQ(clicked.size(), c.clicked) << c.name;
    }
}

// A label with nothing connected takes no focus and Acts() is false. Connecting to its signals
// turns Acts() true and gives it Tab focus, and a focused label then acts on Space, Return and
// keypad Enter.
TEST(ClickLabel, ActsFromTheKeyboardOnceSomethingListens)
{
    QWidget window;
    auto* idle = new wm::ClickLabel(QStringLiteral("Wordmere"), &window);
    auto* link = new wm::ClickLabel(QStringLiteral("How to use / Help"), &window);
    link->move(0, 20);
    // idle never gets a connection, so it stays out of the Tab order.
    EXPECT_EQ(idle->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(link->Acts());
    int pressed = 0;
    int clicked = 0;
    QObject::connect(link, &wm::ClickLabel::pressed, [&] { ++pressed; });
    QObject::connect(link, &wm::ClickLabel::clicked, [&] { ++clicked; });
    EXPECT_TRUE(link->Acts());
    EXPECT_EQ(link->focusPolicy(), Qt::TabFocus) << "Tab reaches it; a click does not take the focus";
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    link->setFocus();
    ASSERT_TRUE(link->hasFocus());

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int acts;
    } keys[] = {
        {Qt::Key_Space, Qt::NoModifier, 1}, {Qt::Key_Return, Qt::NoModifier, 1},     {Qt::Key_Enter, Qt::KeypadModifier, 1},
        {Qt::Key_A, Qt::NoModifier, 0},     {Qt::Key_Space, Qt::ControlModifier, 0},
    };
    // expected grows by each row's acts: Space, Return and keypad Enter add 1 each, while A and
    // Ctrl+Space add 0, giving 3 at the end. Each acting key must emit both pressed and clicked
    // once.
    int expected = 0;
    for (const auto& k : keys) {
        QTest::keyClick(link, k.key, k.modifiers);
        expected += k.acts;
        // The key combination is printed so a failing row can be told apart.
        EXPECT_EQ(clicked, expected) << QKeySequence(k.key | k.modifiers).toString().toStdString();
        EXPECT_EQ(pressed, expected);
    }
    // A menu opened from the keyboard goes below the label, not to the pointer.
    EXPECT_EQ(link->PopupPoint(), link->mapToGlobal(link->rect().bottomLeft()));
}

TEST(ClickLabel, TheFocusIsDrawnAroundIt)
{
    QWidget window;
    auto* link = new wm::ClickLabel(QStringLiteral("Help"), &window);
    link->resize(60, 16);
    QObject::connect(link, &wm::ClickLabel::clicked, [] {});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The window hands its first control the focus as it comes to the front:
    // no frame for that one.
    EXPECT_TRUE(link->hasFocus());
    // This grab is taken with the focus the window handed over on showing. Comparing it with the
    // grab after clearFocus shows that this focus drew no frame.
    const QImage before = link->grab().toImage();
    link->clearFocus();
    EXPECT_EQ(link->grab().toImage(), before);
    // Focus given for a Tab reason is the kind expected to draw the dotted frame.
    link->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(link->hasFocus());
    const QImage focused = link->grab().toImage();
    // The inner rectangle compared next is the 60 by 16 label less two pixels on each side: 60 − 4
    // = 56 wide and 16 − 4 = 12 high.
    EXPECT_NE(focused, before);
    // The dotted frame runs along the edge; the text inside is untouched.
    EXPECT_EQ(focused.copy(2, 2, 56, 12), before.copy(2, 2, 56, 12));
}

}  // namespace
