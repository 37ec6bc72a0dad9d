// The dark variants of the designed colours: the hue kept, the lightness
// turned over, the contrast against the ground kept; cyan (the key colour)
// and the system colours left alone.
#include "Contrast.h"
#include "ui/Colour.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using wmtest::ContrastRatio;
using wmtest::LinearChannel;
using wmtest::RelativeLuminance;

// CIE L*, 0 (black) to 100 (white).
double lightness(const QColor& c)
{
    const double y = RelativeLuminance(c);
    return y > 216.0 / 24389.0 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27.0;
}

// The CIE Lab hue angle, in degrees.
double labHue(const QColor& c)
{
    const double r = LinearChannel(c.red()), g = LinearChannel(c.green()), b = LinearChannel(c.blue());
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; };
    return std::atan2(200 * (f(y) - f(z)), 500 * (f(x) - f(y))) * 180 / M_PI;
}

double hueDistance(const QColor& a, const QColor& b)
{
    const double d = std::fmod(std::abs(labHue(a) - labHue(b)), 360.0);
    return std::min(d, 360 - d);
}

class DarkColoursTest : public testing::Test {
protected:
    void TearDown() override { wm::SetDarkColours(false); }
};

TEST_F(DarkColoursTest, WhiteAndBlackChangePlaces)
{
    EXPECT_EQ(wm::DarkVariant(QColor(Qt::white)), QColor(Qt::black));
    EXPECT_EQ(wm::DarkVariant(QColor(Qt::black)), QColor(Qt::white));
    EXPECT_EQ(wm::DarkVariant(QColor(128, 128, 128, 77)).alpha(), 77);
}

TEST_F(DarkColoursTest, TheWindowsColoursKeepHueAndContrast)
{
    // Colours of the windows' designs: title text, links, warnings, the
    // speech bar, frames, the background pictures.
    const QColor designed[] = {QColor(0, 128, 128),      QColor(0, 0, 255),        QColor(255, 0, 0),
                               QColor(72, 102, 153),     QColor(0, 158, 198),      QColor(255, 0, 110),
                               QColor(0x2f, 0x7f, 0x95), QColor(0xe8, 0xf4, 0xf8), QColor(192, 192, 192),
                               QColor(247, 247, 247),    QColor(255, 0, 128)};
    for (const QColor& colour : designed) {
        SCOPED_TRACE(colour.name().toStdString());
        const QColor dark = wm::DarkVariant(colour);
        // What was readable on white is as readable on black (within a tenth).
        const double onWhite = ContrastRatio(colour, Qt::white);
        const double onBlack = ContrastRatio(dark, Qt::black);
        EXPECT_NEAR(onBlack / onWhite, 1.0, 0.1) << dark.name().toStdString();
        if (colour.hslSaturation() > 40 && dark.hslSaturation() > 40) {
            EXPECT_LE(hueDistance(colour, dark), 3.0) << dark.name().toStdString();
        }
        EXPECT_NEAR(lightness(dark), 100 - lightness(colour), 1.5)
            << "the lightness turned over: " << dark.name().toStdString();
    }
    // The title bar's teal on white stays readable as its variant on black.
    EXPECT_GE(ContrastRatio(wm::DarkVariant(QColor(0, 128, 128)), wm::DarkVariant(QColor(Qt::white))), 4.5);
}

TEST_F(DarkColoursTest, TwiceGivesTheColourBack)
{
    for (const QColor& colour :
         {QColor(0, 128, 128), QColor(72, 102, 153), QColor(200, 30, 30), QColor(240, 240, 240), QColor(17, 34, 51)}) {
        const QColor back = wm::DarkVariant(wm::DarkVariant(colour));
        EXPECT_LE(std::abs(back.red() - colour.red()), 2) << colour.name().toStdString() << " " << back.name().toStdString();
        EXPECT_LE(std::abs(back.green() - colour.green()), 2) << colour.name().toStdString();
        EXPECT_LE(std::abs(back.blue() - colour.blue()), 2) << colour.name().toStdString();
    }
}

TEST_F(DarkColoursTest, StoredColoursShowDarkButCyanAndSystemColoursStay)
{
    const QColor designedTeal = wm::ResolveColour(wm::RGBColour(0, 128, 128));
    EXPECT_EQ(designedTeal, QColor(0, 128, 128));
    wm::SetDarkColours(true);
    EXPECT_EQ(wm::ResolveColour(wm::kWhite), QColor(Qt::black));
    EXPECT_EQ(wm::ResolveColour(wm::RGBColour(0, 128, 128)), wm::DarkVariant(designedTeal));
    EXPECT_EQ(wm::ResolveColour(wm::kCyan), QColor(0, 255, 255)) << "the key colour stays cyan";
    EXPECT_EQ(wm::ResolveColour(wm::SystemColourValue(wm::ColourWindow)), QApplication::palette().color(QPalette::Base))
        << "system colours come from the palette as they are";
    // A colour as shown reads back as the designed one: a control that
    // stores its window's colour keeps the designed value.
    EXPECT_EQ(wm::FromQColor(wm::ResolveColour(wm::kWhite)), wm::kWhite);
    EXPECT_EQ(wm::FromQColor(QColor(0, 255, 255)), wm::kCyan);
    const wm::OleColor teal = wm::FromQColor(wm::ResolveColour(wm::RGBColour(0, 128, 128)));
    EXPECT_NEAR(int(teal & 0xFF), 0, 2);
    EXPECT_NEAR(int((teal >> 8) & 0xFF), 128, 2);
    EXPECT_NEAR(int((teal >> 16) & 0xFF), 128, 2);
}

TEST_F(DarkColoursTest, PicturesKeepTheirTransparency)
{
    QImage image(2, 1, QImage::Format_ARGB32_Premultiplied);
    image.setPixel(0, 0, qRgba(255, 255, 255, 255));
    image.setPixel(1, 0, qRgba(0, 0, 0, 0));
    image.setDevicePixelRatio(2);
    const QImage dark = wm::DarkVariant(image);
    EXPECT_EQ(dark.format(), image.format());
    EXPECT_EQ(dark.devicePixelRatio(), 2);
    EXPECT_EQ(dark.pixel(0, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(qAlpha(dark.pixel(1, 0)), 0);
}

}  // namespace
