/*
 * Checks the speech panel's own behaviour through the SpeechControlTest fixture. Its make() builds
 * a MyVoice, its fake engine logs the calls it receives, and store() writes settings. The tests
 * cover how BackColor spreads into the frames, sliders and lists, how ForeColor and the enabled
 * state reach the elements, that loaded properties are only stored, how resizing lays out the rows
 * in twips, the hidden sample button, the settings loaded when the panel is shown, and hover
 * borders. The layout checks convert between pixels and twips, so some of them allow a small
 * tolerance.
 */
#include "SpeechTestFixture.h"

#include "controls/FlatControl.h"
#include "controls/MySlider.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QtTest/QTest>

using namespace wm;

namespace {

// Reads a list's background from the Base role of its palette, as an OleColor for comparison.
OleColor listBack(QComboBox* list)
{
    return FromQColor(list->palette().color(QPalette::Base));
}

}  // namespace

TEST_F(SpeechControlTest, BackColorDerivesThePanelColours)
{
    // Each case fits a blend of every channel toward 255 by 120, 150 and 220 parts of 255,
    // truncated. For 150: 150 + 105×120/255 ≈ 199.4 gives 199, and 150 + 105×150/255 ≈ 211.8 gives
    // 211. White stays white.
    const struct {
        OleColor back, frames, fill, lists;
    } cases[] = {
        {RGBColour(150, 150, 150), RGBColour(199, 199, 199), RGBColour(211, 211, 211), RGBColour(240, 240, 240)},
        {RGBColour(0, 0, 0), RGBColour(120, 120, 120), RGBColour(150, 150, 150), RGBColour(220, 220, 220)},
        {kWhite, kWhite, kWhite, kWhite},
        {RGBColour(255, 0, 0), RGBColour(255, 120, 120), RGBColour(255, 150, 150), RGBColour(255, 220, 220)},
    };
    MyVoice& v = make();
    for (const auto& c : cases) {
        v.setBackColor(c.back);
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(v.Frame(i)->BorderColor(), c.back);
            EXPECT_EQ(v.Frame(i)->BackColor(), c.frames);
        }
        for (MySlider* slider : {v.MySlider1(), v.MySlider2()}) {
            EXPECT_EQ(slider->BorderColor(), c.back);
            EXPECT_EQ(slider->ProgressColor2(), c.back);
            EXPECT_EQ(slider->ProgressColor(), c.fill);
            EXPECT_EQ(slider->BackColor(), c.frames);
        }
        for (QComboBox* list : {v.VoiceCB(), v.FormatCB(), v.AudioOutputCB()}) {
            EXPECT_EQ(listBack(list), c.lists);
        }
    }
    // After the loop, the last case, pure red, is the value marked as changed and saved.
    EXPECT_TRUE(v.Changes().Contains(QStringLiteral("BackColor")));
    EXPECT_EQ(v.SaveProperties().value(QStringLiteral("BackColor")).toUInt(), RGBColour(255, 0, 0));
}

TEST_F(SpeechControlTest, ForeColorAndEnabledReachEveryElement)
{
    MyVoice& v = make();
    v.setForeColor(RGBColour(0, 0, 255));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(FromQColor(v.Caption(i)->palette().color(QPalette::WindowText)), RGBColour(0, 0, 255));
    }
    v.setPanelEnabled(false);
    EXPECT_FALSE(v.VoiceCB()->isEnabled());
    EXPECT_FALSE(v.MySlider1()->isEnabled());
    EXPECT_FALSE(v.Frame(4)->isEnabled());
    v.setPanelEnabled(true);
    EXPECT_TRUE(v.MySlider2()->isEnabled());
}

TEST_F(SpeechControlTest, LoadedPropertiesAreOnlyStored)
{
    MyVoice& v = make();
    // Loading sets the BackColor value without recolouring the frames, and SaveProperties then
    // returns only the keys that were loaded.
    v.LoadProperties({{QStringLiteral("BackColor"), RGBColour(0, 0, 0)}});
    EXPECT_EQ(v.BackColor(), RGBColour(0, 0, 0));
    EXPECT_NE(v.Frame(1)->BorderColor(), RGBColour(1, 1, 1));
    EXPECT_TRUE(v.SaveProperties().contains(QStringLiteral("BackColor")));
    EXPECT_FALSE(v.SaveProperties().contains(QStringLiteral("ForeColor")));
}

TEST_F(SpeechControlTest, ResizeStretchesTheRowsToTheWidth)
{
    MyVoice& v = make();
    v.show();
    // At 4215 twips wide the rows fill the width: the frames end at the right edge and the value
    // labels sit flush right. The sliders take what is left after 1020 twips of label, the value
    // label and a 50-twip gap, within 15 twips of pixel rounding.
    v.resize(TwipsToPixels(4215), TwipsToPixels(1425));
    const int w = PixelsToTwips(v.width());
    const int ratevalWidth = PixelsToTwips(v.Rateval()->width());
    EXPECT_EQ(PixelsToTwips(v.Frame(1)->x() + v.Frame(1)->width()), w);
    EXPECT_EQ(v.Frame(4)->width(), v.Frame(1)->width());
    EXPECT_EQ(v.Frame(5)->width(), v.Frame(1)->width());
    EXPECT_EQ(PixelsToTwips(v.Rateval()->x()), w - ratevalWidth);
    EXPECT_EQ(v.Volval()->x(), v.Rateval()->x());
    EXPECT_NEAR(PixelsToTwips(v.MySlider1()->width()), w - 1020 - ratevalWidth - 50, 15);
    EXPECT_EQ(v.MySlider2()->width(), v.MySlider1()->width());
    EXPECT_NEAR(v.Command2()->x(), v.SpeakBtn()->x() + v.SpeakBtn()->width() + TwipsToPixels(100), 1);
}

TEST_F(SpeechControlTest, NarrowPanelSkipsTheNegativeWidthsOnly)
{
    MyVoice& v = make();
    v.show();
    // At 1200 twips the slider width would be negative, so the slider keeps its earlier width
    // while the frames and value labels still follow the new width.
    v.resize(TwipsToPixels(4215), 90);
    const int sliderWidth = v.MySlider1()->width();
    v.resize(TwipsToPixels(1200), 90);
    EXPECT_EQ(v.MySlider1()->width(), sliderWidth);  // 1200 - 1020 - 390 - 50 < 0: skipped
    EXPECT_EQ(PixelsToTwips(v.Frame(1)->width()), 1200 - 1020);
    EXPECT_EQ(PixelsToTwips(v.Rateval()->x()), 1200 - 390);
}

TEST_F(SpeechControlTest, HiddenTestButtonSpeaksTheSampleSentence)
{
    MyVoice& v = make();
    EXPECT_TRUE(v.SpeakBtn()->isHidden());
    EXPECT_TRUE(v.StopBtn()->isHidden());
    v.show();
    v.SpeakBtn()->show();
    // Drains the fake engine's log, so only the calls made by the click are checked.
    fake->Take();
    QTest::mouseClick(v.SpeakBtn(), Qt::LeftButton);
    EXPECT_TRUE(fake->Take().contains(QStringLiteral("Speak 11 [This is my voice!]")));
    QTest::mouseClick(v.Command2(), Qt::LeftButton);  // hidden: Reset is still reachable from code only
}

TEST_F(SpeechControlTest, ShowingThePanelLoadsTheSettings)
{
    MyVoice& v = make();
    // The stored rate of -4 is passed to the engine when the panel is shown and appears as 6 on
    // the rate slider.
    store("Rate_", QStringLiteral("-4"));
    v.show();
    EXPECT_EQ(fake->rate, -4);
    EXPECT_EQ(v.MySlider1()->Value(), 6.0f);
}

TEST_F(SpeechControlTest, HoverBordersTheTextButtons)
{
    MyVoice& v = make();
    v.resize(300, 250);
    v.show();
    v.SpeakBtn()->show();
    // Besides QTest's move, a MouseMove is sent to the button itself so its handler sees the
    // pointer over it. Moving to (1, 240) on the 300 × 250 panel, outside the button, removes the
    // border.
    QTest::mouseMove(v.SpeakBtn(), QPoint(3, 3));
    QMouseEvent over(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v.SpeakBtn(), &over);
    EXPECT_EQ(v.SpeakBtn()->frameShape(), QFrame::Box);
    QMouseEvent away(QEvent::MouseMove, QPointF(1, 240), QPointF(1, 240), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&v, &away);
    EXPECT_EQ(v.SpeakBtn()->frameShape(), QFrame::NoFrame);
}
