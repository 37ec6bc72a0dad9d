// Labels and pictures that act on a click: only the left button, pressed
// and released over them, counts.
#include "core/ClickLabel.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// One mouse event to send: its type, the button it reports, and the position within the label.
struct Step {
    QEvent::Type type;
    Qt::MouseButton button;
    QPoint at;
};

void send(wm::ClickLabel& label, const Step& step)
{
    // A release reports no buttons still held; a press or double click reports its own button as
    // held.
    const Qt::MouseButtons held = step.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(step.button);
    QMouseEvent event(step.type, QPointF(step.at), label.mapToGlobal(QPointF(step.at)), step.button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &event);
}

constexpr auto Press = QEvent::MouseButtonPress;
constexpr auto Release = QEvent::MouseButtonRelease;
constexpr auto Double = QEvent::MouseButtonDblClick;
const QPoint in(10, 5);
// in lies inside the 100 x 16 label; out, at x 150, lies past its right edge.
const QPoint out(150, 5);

TEST(ClickLabel, OnlyALeftClickOverItActs)
{
    // Each case gives the expected counts of pressed and clicked after its steps.
    const struct {
        const char* name;
        QList<Step> steps;
        int pressed;
        int clicked;
    } cases[] = {
        {"left click", {{Press, Qt::LeftButton, in}, {Release, Qt::LeftButton, in}}, 1, 1},
        {"right click", {{Press, Qt::RightButton, in}, {Release, Qt::RightButton, in}}, 0, 0},
        {"middle click", {{Press, Qt::MiddleButton, in}, {Release, Qt::MiddleButton, in}}, 0, 0},
        {"left pressed, released elsewhere", {{Press, Qt::LeftButton, in}, {Release, Qt::LeftButton, out}}, 1, 0},
        {"a release alone", {{Release, Qt::LeftButton, in}}, 0, 0},
        {"right pressed, left released", {{Press, Qt::RightButton, in}, {Release, Qt::LeftButton, in}}, 0, 0},
        {"left pressed, right released", {{Press, Qt::LeftButton, in}, {Release, Qt::RightButton, in}}, 1, 0},
        {"double click",
         {{Press, Qt::LeftButton, in},
          {Release, Qt::LeftButton, in},
          {Double, Qt::LeftButton, in},
          {Release, Qt::LeftButton, in}},
         2,
         2},
        {"left click, then a stray release",
         {{Press, Qt::LeftButton, in}, {Release, Qt::LeftButton, in}, {Release, Qt::LeftButton, in}},
         1,
         1},
    };
    // The double click counts as a second press, so two presses and two clicks; a stray release
    // with no press pending adds nothing.
    for (const auto& c : cases) {
        // A fresh label for each case means no press from an earlier case carries over.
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

}  // namespace
