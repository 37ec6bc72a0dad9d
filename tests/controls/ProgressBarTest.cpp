// The progress bar: percentage rounding, the exclusive-or fill that turns the
// digits over the filled part into the back colour, and its edge cases.

#include "controls/ProgressBar.h"

#include <gtest/gtest.h>

using namespace wm;

namespace {

const QColor kBlue(0, 0, 255);
const QColor kWhiteColour(255, 255, 255);

// Columns of the surface that hold text, found on a bar at 0 % (no fill).
QRect textBounds(const QImage& surface, const QColor& ink)
{
    QRect bounds;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (surface.pixelColor(x, y) == ink)
                bounds = bounds.united(QRect(x, y, 1, 1));
    return bounds;
}

}  // namespace

TEST(ProgressBar, PercentRoundsHalfToEvenAndIsCapped)
{
    struct Case {
        int value, max, percent;
    };
    const Case cases[] = {{0, 100, 0}, {50, 100, 50}, {250, 100, 100}, {25, 200, 12},   {7, 0, 0},
                          {1, 3, 33},  {3, 200, 2},   {5, 200, 2},     {-10, 100, -10}, {100, 100, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(ProgressBar::PercentOf(c.value, c.max), c.percent) << c.value << "/" << c.max;
}

TEST(ProgressBar, HalfFilledTurnsTheDigitsOverTheFillIntoTheBackColour)
{
    ProgressBar bar;
    bar.resize(204, 24);  // surface 200 x 20, W = 198
    bar.setValue(50);
    const QImage surface = bar.Surface();
    const int edge = 50 * 198 / 100;  // last filled column
    int backInFill = 0;
    int inkOutside = 0;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            const QColor pixel = surface.pixelColor(x, y);
            ASSERT_TRUE(pixel == kBlue || pixel == kWhiteColour) << x << "," << y;
            const bool inFill = x >= 1 && x <= edge && y >= 1 && y <= 18;
            if (inFill && pixel == kWhiteColour)
                ++backInFill;
            if (!inFill && pixel == kBlue)
                ++inkOutside;
        }
    }
    EXPECT_GT(backInFill, 10);  // digits left of the edge, in the back colour
    EXPECT_GT(inkOutside, 10);  // digits right of the edge, in the progress colour
    // Away from the text: the filled part is solid, the rest is background.
    EXPECT_EQ(surface.pixelColor(5, 1), kBlue);
    EXPECT_EQ(surface.pixelColor(5, 18), kBlue);
    EXPECT_EQ(surface.pixelColor(edge, 1), kBlue);
    EXPECT_EQ(surface.pixelColor(edge + 1, 1), kWhiteColour);
    EXPECT_EQ(surface.pixelColor(0, 5), kWhiteColour);
    EXPECT_EQ(surface.pixelColor(150, 1), kWhiteColour);
}

TEST(ProgressBar, ZeroShowsCentredTextNoFillAndClearsTheCaption)
{
    ProgressBar bar;
    bar.resize(204, 24);
    bar.setCaption(QStringLiteral("Speaking"));
    bar.setValue(0);
    EXPECT_EQ(bar.Caption(), QString());
    const QRect text = textBounds(bar.Surface(), kBlue);
    ASSERT_FALSE(text.isNull());
    EXPECT_NEAR(text.center().x(), 99, 3);
    EXPECT_LT(text.width(), 40);  // "0%", nothing else in blue
}

TEST(ProgressBar, OverMaxFillsCompletely)
{
    ProgressBar bar;
    bar.resize(204, 24);
    bar.setValue(250);
    const QImage surface = bar.Surface();
    for (int x = 1; x <= 198; ++x)
        EXPECT_EQ(surface.pixelColor(x, 1), kBlue) << x;
    EXPECT_EQ(surface.pixelColor(0, 1), kWhiteColour);
}

TEST(ProgressBar, MaxZeroReadsZero)
{
    ProgressBar reference;
    reference.resize(204, 24);
    reference.setValue(0);
    ProgressBar bar;
    bar.resize(204, 24);
    bar.setMax(0);
    bar.setValue(37);
    EXPECT_EQ(bar.Surface(), reference.Surface());
}

TEST(ProgressBar, VerticalFillsFromTheBottom)
{
    ProgressBar bar;
    bar.resize(24, 104);  // surface 20 x 100, H = 98
    bar.setHorizontal(false);
    bar.setValue(50);
    const QImage surface = bar.Surface();
    EXPECT_EQ(surface.pixelColor(1, 98), kBlue);
    EXPECT_EQ(surface.pixelColor(18, 98), kBlue);
    EXPECT_EQ(surface.pixelColor(19, 98), kWhiteColour);
    EXPECT_EQ(surface.pixelColor(1, 60), kBlue);
    EXPECT_EQ(surface.pixelColor(1, 40), kWhiteColour);  // above the fill and the text
}

TEST(ProgressBar, ColourChangesWaitForTheNextValue)
{
    ProgressBar bar;
    bar.resize(204, 24);
    bar.setValue(50);
    const QImage before = bar.Surface();
    bar.setProgressColor(RGBColour(255, 0, 0));
    EXPECT_EQ(bar.Surface(), before);
    bar.setValue(50);
    EXPECT_EQ(bar.Surface().pixelColor(5, 1), QColor(255, 0, 0));
    // A new back colour clears the drawing at once.
    bar.setBackColor(RGBColour(0, 255, 0));
    EXPECT_EQ(bar.Surface().pixelColor(5, 1), QColor(0, 255, 0));
}

TEST(ProgressBar, BorderInsetAndCaptionLabel)
{
    ProgressBar bar;
    bar.resize(204, 24);
    EXPECT_EQ(bar.SurfaceRect(), QRect(2, 2, 200, 20));
    bar.setShowBorder(false);
    EXPECT_EQ(bar.SurfaceRect(), QRect(0, 0, 204, 24));
    bar.setCaption(QStringLiteral("Speaking"));
    EXPECT_EQ(bar.CaptionRect().left(), 0);
    EXPECT_NEAR(bar.CaptionRect().center().y(), 12, 1);
}

TEST(ProgressBar, PropertiesRoundTripWithoutDefaults)
{
    ProgressBar fresh;
    EXPECT_TRUE(fresh.SaveProperties().isEmpty());
    ProgressBar source;
    source.setMax(300);
    source.setProgressColor(RGBColour(1, 2, 3));
    source.setShowBorder(false);
    EXPECT_TRUE(source.Changes().Contains(QStringLiteral("ShowBorder")));
    const QVariantMap saved = source.SaveProperties();
    EXPECT_EQ(saved.size(), 3);
    ProgressBar copy;
    copy.LoadProperties(saved);
    EXPECT_EQ(copy.Max(), 300);
    EXPECT_EQ(copy.ProgressColor(), RGBColour(1, 2, 3));
    EXPECT_FALSE(copy.ShowBorder());
}
