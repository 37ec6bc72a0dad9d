/*
 * Checks the window helpers one at a time. They cover colour lightening, the order in which
 * colours are stored, rounded regions and masks, the screen height a panel reserves, frame and
 * stacking flags, bringing a window back, colour-key masks, dragging a window by a label, and the
 * tray tip length. Pure functions run from tables of cases. The widget checks build real windows,
 * and several wait for exposure or painting.
 */
#include "ui/WindowHelpers.h"
#include "TestSupport.h"
#include "ui/Colour.h"
#include "ui/DragByLabel.h"
#include "ui/SysTray.h"

#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A colour in stored order (red in the low byte), a blend amount from 0 to 255, and the colour
// expected.
struct LightenCase {
    wm::OleColor colour;
    int amount;
    wm::OleColor expected;
};

class LightenColorTable : public testing::TestWithParam<LightenCase> {};

// Each channel c becomes amount + c*(255-amount)/255 with integer division. Black with 250 gives
// 250 (0xFA) in each channel, amount 0 keeps the colour, and 255 always gives white. White with 30
// gives 30 + 225 = 255.
TEST_P(LightenColorTable, BlendsTowardsWhite)
{
    const LightenCase& c = GetParam();
    EXPECT_EQ(wm::LightenColor(c.colour, c.amount), c.expected)
        << std::hex << c.colour << " amount " << std::dec << c.amount;
}

INSTANTIATE_TEST_SUITE_P(Cases, LightenColorTable,
                         testing::Values(LightenCase{0x000000, 250, 0xFAFAFA}, LightenCase{0x000000, 230, 0xE6E6E6},
                                         LightenCase{0x996648, 0, 0x996648}, LightenCase{0x996648, 255, 0xFFFFFF},
                                         LightenCase{0x123456, 255, 0xFFFFFF},
                                         // red 72 -> 100 + 72*155/255 = 143 (0x8F), green 102 -> 162 (0xA2),
                                         // blue 153 -> 193 (0xC1): integer division per channel
                                         LightenCase{0x996648, 100, 0xC1A28F}, LightenCase{0xFFFFFF, 30, 0xFFFFFF}));

// RGBColour builds the stored form from red, green and blue, and ResolveColour turns it back into
// a QColor. A system colour value resolves to the current palette, in this case its Highlight
// colour.
TEST(Colour, StoredOrderIsRedInTheLowByte)
{
    EXPECT_EQ(wm::ResolveColour(wm::kCyan), QColor(0, 255, 255));
    EXPECT_EQ(wm::ResolveColour(wm::RGBColour(0, 158, 198)), QColor(0, 158, 198));
    EXPECT_EQ(wm::FromQColor(QColor(255, 0, 110)), wm::RGBColour(255, 0, 110));
    EXPECT_EQ(wm::ResolveColour(wm::SystemColourValue(wm::ColourHighlight)),
              QGuiApplication::palette().color(QPalette::Highlight));
}

// A 611 x 501 region with 6 x 6 corners leaves out the four corner pixels but keeps (3, 0) and (0,
// 3). Its last column is x = 610, so x = 611 lies outside.
TEST(RoundRectRegion, CutsTheCornersOnly)
{
    // The main window's shape: 610 x 500 pixels, region (0, 0, 611, 501, 6, 6).
    const QRegion r = wm::RoundRectRegion(611, 501, 6, 6);
    EXPECT_FALSE(r.contains(QPoint(0, 0)));
    EXPECT_FALSE(r.contains(QPoint(610, 0)));
    EXPECT_FALSE(r.contains(QPoint(0, 500)));
    EXPECT_FALSE(r.contains(QPoint(610, 500)));
    EXPECT_TRUE(r.contains(QPoint(3, 0)));
    EXPECT_TRUE(r.contains(QPoint(0, 3)));
    EXPECT_TRUE(r.contains(QPoint(305, 250)));
    EXPECT_TRUE(r.contains(QPoint(609, 499)));
    EXPECT_FALSE(r.contains(QPoint(611, 250)));
    EXPECT_EQ(r.boundingRect(), QRect(0, 0, 611, 501));
}

// ApplyRoundedShape adds one pixel to each dimension, so 343 x 130 gives a 344 x 131 mask with the
// (0, 0) corner cut.
TEST(WindowShape, RoundedShapeIsOnePixelLargerThanTheWindow)
{
    QWidget w;
    w.resize(343, 130);
    wm::ApplyRoundedShape(&w, 343, 130);
    EXPECT_EQ(w.mask().boundingRect(), QRect(0, 0, 344, 131));
    EXPECT_FALSE(w.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(w.mask().contains(QPoint(342, 129)));
}

// A whole-screen rectangle, the part left free for windows, and the height expected.
struct EdgeCase {
    QRect screen, available;
    int expected;
};

class ReservedEdgeTable : public testing::TestWithParam<EdgeCase> {};

// When a panel takes the top or bottom, the result is the screen height minus the free height, for
// example 1024 - 984 = 40. In the listed cases, a side panel gives the full 1024, and no panel or
// null rectangles give 0.
TEST_P(ReservedEdgeTable, TaskbarHeight)
{
    EXPECT_EQ(wm::ReservedEdgeHeight(GetParam().screen, GetParam().available), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReservedEdgeTable,
                         testing::Values(EdgeCase{QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984), 40},      // bottom panel
                                         EdgeCase{QRect(0, 0, 1280, 1024), QRect(0, 30, 1280, 994), 30},     // top panel
                                         EdgeCase{QRect(0, 0, 1280, 1024), QRect(60, 0, 1220, 1024), 1024},  // side panel
                                         EdgeCase{QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 1024), 0},      // no panel
                                         EdgeCase{QRect(), QRect(), 0}));

// Changing window flags hides a shown widget in Qt, so the helper must leave the window visible
// after going frameless.
TEST(HideCaption, MakesTheWindowFramelessAndKeepsItVisible)
{
    QWidget w;
    w.show();
    wm::HideCaption(&w);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(w.isVisible());
}

// OnTop::Raise only lifts the window and must keep the on-top flag that the previous call set.
TEST(FormOnTop, ShowsAHiddenWindowAndSetsTheStacking)
{
    QWidget w;
    ASSERT_FALSE(w.isVisible());
    wm::FormOnTop(&w, true);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    wm::FormOnTop(&w, false);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    wm::FormOnTop(&w, true);
    wm::FormOnTop(&w, wm::OnTop::Raise);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "raise leaves the stacking flag alone";
}

// A null window must be accepted, a window that was never shown stays hidden, and a minimised
// window comes back visible and no longer minimised.
TEST(ActivateMyApp, LeavesAHiddenWindowHiddenAndRestoresAMinimisedOne)
{
    wm::ActivateMyApp(nullptr);
    QWidget hidden;
    wm::ActivateMyApp(&hidden);
    EXPECT_FALSE(hidden.isVisible());

    QWidget w;
    w.showMinimized();
    ASSERT_TRUE(wmtest::WaitFor([&] { return w.isMinimized(); }));
    wm::ActivateMyApp(&w);
    EXPECT_FALSE(w.isMinimized());
    EXPECT_TRUE(w.isVisible());
}

// A window painted cyan at its corners and white elsewhere.
class CornerWindow : public QWidget {
protected:
    // Paints 10 x 10 cyan squares at the top-left and bottom-right corners over a white
    // background, so a cyan key can cut only those squares.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.fillRect(QRect(0, 0, 10, 10), QColor(0, 255, 255));
        p.fillRect(QRect(width() - 10, height() - 10, 10, 10), QColor(0, 255, 255));
    }
};

// SetColorKey leaves the mask empty until SetLayered is on. After that, key-coloured pixels leave
// the mask: (0, 0) and (95, 55) are cut, while (10, 0), just past the square, stays. After the
// resize to 200 x 100, the lower square moves to (190, 90), so (195, 95) is cut and (95, 55), now
// white, is back in the mask.
TEST(ColorKey, CutsOutTheKeyColourOfALayeredWindowOnly)
{
    CornerWindow w;
    w.resize(100, 60);
    wm::SetColorKey(&w, wm::kCyan);
    EXPECT_TRUE(w.mask().isEmpty()) << "a window that is not layered takes no colour key";

    wm::SetLayered(&w, true);
    wm::SetColorKey(&w, wm::kCyan);
    EXPECT_FALSE(w.mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(w.mask().contains(QPoint(95, 55)));
    EXPECT_TRUE(w.mask().contains(QPoint(50, 30)));
    EXPECT_TRUE(w.mask().contains(QPoint(10, 0)));

    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.resize(200, 100);  // the cut follows the window's look
    EXPECT_TRUE(wmtest::WaitFor([&] { return !w.mask().contains(QPoint(195, 95)); }));
    EXPECT_TRUE(w.mask().contains(QPoint(95, 55)));
}

// Pressing on the label shows a move cursor. A move from (20, 10) to (60, 40) within the label
// shifts the window by the same (40, 30). The release emits dragFinished once and restores the
// arrow cursor.
TEST(DragByLabel, MovesTheWindowWithTheMouseWhenNoWindowManagerMovesIt)
{
    QWidget w;
    w.setGeometry(100, 100, 300, 200);
    auto* title = new QLabel(QStringLiteral("Dictionary"), &w);
    title->setGeometry(10, 5, 200, 20);
    wm::DragByLabel drag(title, &w);
    QSignalSpy finished(&drag, &wm::DragByLabel::dragFinished);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    const QPoint start = w.pos();
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(title->cursor().shape(), Qt::SizeAllCursor);
    // The move is sent directly with the left button in its buttons state, as during a drag, and
    // with the global point mapped from the label.
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 40), title->mapToGlobal(QPointF(60, 40)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(title, &move);
    EXPECT_EQ(w.pos() - start, QPoint(40, 30)) << "the window follows the mouse";
    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(title->cursor().shape(), Qt::ArrowCursor);
}

// Tips longer than 63 characters keep their first 63, and shorter tips pass through unchanged.
// AddTrayIcon applies the same cut, and RemoveTrayIcon hides the shared tray instance.
TEST(SysTray, TipIsCutTo63Characters)
{
    const QString longTip(80, u'x');
    EXPECT_EQ(wm::SysTray::CutTip(longTip), QString(63, u'x'));
    EXPECT_EQ(wm::SysTray::CutTip(QStringLiteral("Multilingual Dictionary")), QStringLiteral("Multilingual Dictionary"));

    QWidget owner;
    wm::AddTrayIcon(&owner, QIcon(), longTip);
    EXPECT_TRUE(wm::SysTray::instance().shown());
    EXPECT_EQ(wm::SysTray::instance().tip(), QString(63, u'x'));
    wm::RemoveTrayIcon();
    EXPECT_FALSE(wm::SysTray::instance().shown());
}

}  // namespace
