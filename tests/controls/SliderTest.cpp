// The slider: value clamping and rounding, bands and thumb, mouse events.

#include "controls/MySlider.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace wm;

namespace {

const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kWhiteColour(255, 255, 255);

// Each test gets a fresh slider and a log of the signals in the order they fire, so a test can
// compare the whole sequence at once.
class SliderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // column() and row() add 2 and read row or column 10 because of this geometry; changing it
        // shifts every pixel check below.
        slider.setGeometry(0, 0, 104, 20);  // surface 100 x 16 at (2, 2)
        QObject::connect(&slider, &MySlider::Change, [this] { events << QStringLiteral("Change"); });
        QObject::connect(&slider, &MySlider::ChangedManual, [this] { events << QStringLiteral("ChangedManual"); });
        QObject::connect(&slider, &MySlider::Scroll, [this] { events << QStringLiteral("Scroll"); });
    }
    // Colour of surface column x (middle row).
    QColor column(int x) { return slider.grab().toImage().pixelColor(2 + x, 10); }
    // Colour of surface row y (middle column) of a vertical slider.
    QColor row(int y) { return slider.grab().toImage().pixelColor(10, 2 + y); }

    MySlider slider;
    QStringList events;
};

}  // namespace

TEST_F(SliderFixture, ValueIsClampedAndRoundedHalfToEven)
{
    // Out-of-range values clamp to 0 or 100, and halves go to the even neighbour: 33.5 gives 34,
    // 32.5 gives 32, 0.5 gives 0.
    const QList<QPair<float, float>> cases = {
        {150, 100}, {-10, 0}, {33.5f, 34}, {32.5f, 32}, {0.5f, 0}, {1.5f, 2}, {99.4f, 99}, {42, 42},
    };
    for (const auto& c : cases) {
        events.clear();
        slider.setValue(c.first);
        EXPECT_EQ(slider.Value(), c.second) << c.first;
        // Every setValue fires exactly one Change, even when clamping alters the value.
        EXPECT_EQ(events, QStringList{QStringLiteral("Change")});
    }
}

TEST_F(SliderFixture, ValueAboveMaxIsDrawnFull)
{
    slider.setValue(150);
    // Stored as 100, the main band covers all 100 surface columns, 0 through 99.
    EXPECT_EQ(column(0), kRed);
    EXPECT_EQ(column(99), kRed);
}

TEST_F(SliderFixture, BandsAndThumbEndAtTheValue)
{
    slider.setWorkAsSlider(true);
    slider.setValue1(70);
    slider.setValue(50);
    // Main band to 50, thumb 8 % of the range ending at the value, the
    // secondary band beyond it to 70, background after.
    EXPECT_EQ(column(30), kRed);
    // On 0..100 over 100 columns the thumb is 8 columns wide, 42 through 49, so the red band stops
    // at 41.
    EXPECT_EQ(column(41), kRed);
    EXPECT_EQ(column(42), kBlue);
    EXPECT_EQ(column(49), kBlue);
    // Value1 draws its band from the value up to column 69, leaving column 70 as background.
    EXPECT_EQ(column(50), kYellow);
    EXPECT_EQ(column(69), kYellow);
    EXPECT_EQ(column(70), kWhiteColour);
    // The border around the surface.
    EXPECT_EQ(slider.grab().toImage().pixelColor(0, 10), QColor(Qt::black));
}

TEST_F(SliderFixture, ThumbAtTheStartIsCutOff)
{
    slider.setWorkAsSlider(true);
    slider.setValue(0);
    // At 0 the thumb would lie left of the surface and is clipped away; at 4 only its last four
    // columns, 0 through 3, show.
    EXPECT_EQ(column(0), kWhiteColour);
    slider.setValue(4);
    EXPECT_EQ(column(0), kBlue);
    EXPECT_EQ(column(3), kBlue);
    EXPECT_EQ(column(4), kWhiteColour);
}

TEST_F(SliderFixture, WithoutWorkAsSliderNoThumbIsDrawn)
{
    slider.setValue(50);
    // Column 45 would be inside a thumb ending at 50, so red here shows that no thumb is drawn.
    EXPECT_EQ(column(45), kRed);
}

TEST_F(SliderFixture, VerticalGrowsUpwards)
{
    // 104 high gives a 100-row surface; 25 % fills rows 75 to 99 from the bottom, and the top row
    // maps to the maximum, 100.
    slider.setGeometry(0, 0, 20, 104);
    slider.setHorizontal(false);
    slider.setValue(25);
    EXPECT_EQ(row(99), kRed);
    EXPECT_EQ(row(75), kRed);
    EXPECT_EQ(row(74), kWhiteColour);
    EXPECT_EQ(slider.ValueAt(QPoint(10, 2)), 100);
}

TEST_F(SliderFixture, MinEqualToMaxStoresMin)
{
    slider.setMin(5);
    // With min equal to max only one value is possible, so 9 is stored as 5.
    slider.setMax(5);
    slider.setValue(9);
    EXPECT_EQ(slider.Value(), 5);
}

TEST_F(SliderFixture, PressSetsTheValueThenReportsTheManualChange)
{
    slider.setWorkAsSlider(true);
    slider.setMin(0);
    slider.setMax(20);
    // x 30 is 28 columns into the 96-wide surface, near 29 % of 0..20, hence 6; x 80 is 78 columns
    // in, hence 16.
    slider.resize(100, 20);  // surface 96 wide from x 2
    events.clear();
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(slider.Value(), 6);
    EXPECT_TRUE(slider.IsDragging());
    QTest::mouseMove(&slider, QPoint(80, 10));
    EXPECT_EQ(slider.Value(), 16);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(80, 10));
    EXPECT_FALSE(slider.IsDragging());
    // The press gives Change then ChangedManual, the move Change then Scroll, and the release
    // ChangedManual.
    EXPECT_EQ(events, QStringList({"Change", "ChangedManual", "Change", "Scroll", "ChangedManual"}));
}

TEST_F(SliderFixture, IndicatorIgnoresTheMouseButReportsRelease)
{
    slider.setValue(10);
    events.clear();
    // WorkAsSlider starts off, so the mouse leaves the value alone, yet the release still sends
    // ChangedManual.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(80, 10));
    QTest::mouseMove(&slider, QPoint(90, 10));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(90, 10));
    EXPECT_EQ(slider.Value(), 10);
    EXPECT_EQ(events, QStringList{QStringLiteral("ChangedManual")});
}

TEST_F(SliderFixture, MinAndMaxTakeEffectAtTheNextRedraw)
{
    slider.setValue(50);
    events.clear();
    // setMax fires no signal and does not redraw; after setValue on 0..200, 50 fills a quarter,
    // columns 0 to 24.
    slider.setMax(200);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(column(60), kWhiteColour);  // still drawn at the old scale
    slider.setValue(50);
    EXPECT_EQ(column(20), kRed);
    EXPECT_EQ(column(26), kWhiteColour);
}

TEST(SliderProperties, NewSliderIsAnIndicatorButLoadedDefaultIsSlider)
{
    MySlider fresh;
    EXPECT_FALSE(fresh.WorkAsSlider());
    const QVariantMap saved = fresh.SaveProperties();
    // WorkAsSlider is saved only because false differs from the default a load applies.
    EXPECT_EQ(saved, QVariantMap({{QStringLiteral("WorkAsSlider"), false}}));

    MySlider loaded;
    // An empty map sets WorkAsSlider to true, which is the default, so nothing is saved back.
    loaded.LoadProperties({});
    EXPECT_TRUE(loaded.WorkAsSlider());
    EXPECT_TRUE(loaded.SaveProperties().isEmpty());

    MySlider source;
    source.setMax(20);
    source.setValue(7);
    source.setProgressColor(RGBColour(0, 128, 0));
    // Changes records each property set away from its default.
    EXPECT_TRUE(source.Changes().Contains(QStringLiteral("Max")));
    MySlider copy;
    copy.LoadProperties(source.SaveProperties());
    EXPECT_EQ(copy.Max(), 20);
    EXPECT_EQ(copy.Value(), 7);
    EXPECT_EQ(copy.ProgressColor(), RGBColour(0, 128, 0));
}
