/*
 * Converts the program's stored colours to the colours shown and back, and makes dark variants of
 * colours, pictures and palettes. A stored value either names a palette role by index or holds
 * designed RGB bytes. ResolveColour and FromQColor read the shared dark-colours flag, set through
 * SetDarkColours, to decide whether the dark variant applies. The variant converts sRGB to CIE
 * Lab, mirrors L* and converts back.
 */
#include "ui/Colour.h"

#include <QGuiApplication>
#include <QPalette>

#include <QHash>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace wm {

namespace {

// Maps a system colour index to a role of the application palette as it stands at the call; any
// index outside 0..24 gets the button colour.
QColor systemColour(int index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 0:
        return palette.color(QPalette::Button);  // scroll bar
    case 1:
        return palette.color(QPalette::Dark);  // desktop
    case 2:
    case 10:
        return palette.color(QPalette::Highlight);  // active caption, border
    case 3:
    case 11:
        return palette.color(QPalette::Mid);  // inactive caption, border
    case 4:
        return palette.color(QPalette::Window);  // menu
    case 5:
        return palette.color(QPalette::Base);  // window
    case 6:
        return palette.color(QPalette::Shadow);  // window frame
    case 7:
        return palette.color(QPalette::WindowText);  // menu text
    case 8:
        return palette.color(QPalette::Text);  // window text
    case 9:
        return palette.color(QPalette::HighlightedText);  // caption text
    case 12:
        return palette.color(QPalette::Mid);  // application workspace
    case 13:
        return palette.color(QPalette::Highlight);
    case 14:
        return palette.color(QPalette::HighlightedText);
    case 15:
        return palette.color(QPalette::Button);  // button face
    case 16:
        return palette.color(QPalette::Dark);  // button shadow
    case 17:
        return palette.color(QPalette::Disabled, QPalette::Text);  // grey text
    case 18:
        return palette.color(QPalette::ButtonText);
    case 19:
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    case 20:
        return palette.color(QPalette::Light);  // 3D highlight
    case 21:
        return palette.color(QPalette::Shadow);  // 3D dark shadow
    case 22:
        return palette.color(QPalette::Midlight);  // 3D light
    case 23:
        return palette.color(QPalette::ToolTipText);
    case 24:
        return palette.color(QPalette::ToolTipBase);
    default:
        return palette.color(QPalette::Button);
    }
}

// The flag is shared by every caller and is atomic, so a read from another thread is no data race.
std::atomic<bool>& darkColours()
{
    static std::atomic<bool> on{false};
    return on;
}

// sRGB and CIE L*a*b* (D65 white).
using Triple = std::array<double, 3>;

// Standard sRGB decoding of a 0..1 channel to linear light; for example 0.5 becomes ((0.5 + 0.055)
// / 1.055)^2.4, about 0.214.
double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double fromLinear(double c)
{
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

constexpr Triple kWhitePoint{0.95047, 1.0, 1.08883};

// CIE Lab companding: a cube root above (6/29)^3, and below it a straight line that meets the root
// there.
double labF(double t)
{
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

double labFInverse(double t)
{
    constexpr double d = 6.0 / 29.0;
    return t > d ? t * t * t : 3 * d * d * (t - 4.0 / 29.0);
}

// Converts sRGB bytes to Lab through the sRGB matrix and the D65 white. White gives XYZ near (1,
// 1, 1), so L* = 116 - 16 = 100 with a* and b* near 0. Black gives labF(0) = 4/29, so L* = 0.
Triple rgbToLab(int red, int green, int blue)
{
    const double r = toLinear(red / 255.0);
    const double g = toLinear(green / 255.0);
    const double b = toLinear(blue / 255.0);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / kWhitePoint[0];
    const double y = (0.2126729 * r + 0.7151522 * g + 0.0721750 * b) / kWhitePoint[1];
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / kWhitePoint[2];
    const double fx = labF(x), fy = labF(y), fz = labF(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Linear RGB of a Lab colour (channels may lie outside 0..1).
Triple labToLinear(const Triple& lab)
{
    const double fy = (lab[0] + 16) / 116;
    const double fx = fy + lab[1] / 500;
    const double fz = fy - lab[2] / 200;
    const double x = labFInverse(fx) * kWhitePoint[0];
    const double y = labFInverse(fy) * kWhitePoint[1];
    const double z = labFInverse(fz) * kWhitePoint[2];
    return {3.2404542 * x - 1.5371385 * y - 0.4985314 * z, -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
            0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
}

// The 1e-4 slack on each side absorbs rounding in the two matrices.
bool inGamut(const Triple& linear)
{
    constexpr double slack = 1e-4;
    return std::all_of(linear.begin(), linear.end(), [](double c) { return c >= -slack && c <= 1 + slack; });
}

// White (L* 100) becomes black (L* 0). a* and b* are kept, so the hue stays, and the saturation
// stays too when it fits.
QRgb darkRgb(QRgb rgb)
{
    const Triple lab = rgbToLab(qRed(rgb), qGreen(rgb), qBlue(rgb));
    const double lightness = std::clamp(100.0 - lab[0], 0.0, 100.0);
    Triple linear = labToLinear({lightness, lab[1], lab[2]});
    if (!inGamut(linear)) {
        // The most saturation (a*, b* shortened together: the hue stays)
        // that the new lightness can show.
        double low = 0, high = 1;
        // Bisection on the scale of a* and b*: low only takes scales that tested in gamut and high
        // only those that did not. After 20 halvings the step is 2^-20.
        for (int i = 0; i < 20; ++i) {
            const double mid = (low + high) / 2;
            (inGamut(labToLinear({lightness, lab[1] * mid, lab[2] * mid})) ? low : high) = mid;
        }
        linear = labToLinear({lightness, lab[1] * low, lab[2] * low});
    }
    // Clamps to 0..1, encodes to sRGB and rounds to 0..255; the clamps absorb the slack that
    // inGamut allows.
    auto byte = [](double c) { return int(std::lround(std::clamp(fromLinear(std::clamp(c, 0.0, 1.0)), 0.0, 1.0) * 255)); };
    return qRgb(byte(linear[0]), byte(linear[1]), byte(linear[2]));
}

}  // namespace

void SetDarkColours(bool on)
{
    darkColours() = on;
}

bool DarkColours()
{
    return darkColours();
}

QColor DarkVariant(const QColor& colour)
{
    QColor dark = QColor::fromRgb(darkRgb(colour.rgb()));
    dark.setAlpha(colour.alpha());
    return dark;
}

QImage DarkVariant(const QImage& image)
{
    if (image.isNull())
        return image;
    // Non-premultiplied ARGB32 makes a pixel's colour bytes its true colour whatever its alpha,
    // and lets pixels be read as QRgb words.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // Pictures hold few distinct colours (gradients, smoothed edges).
    QHash<QRgb, QRgb> done;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb pixel = line[x];
            if (qAlpha(pixel) == 0)
                continue;
            // The cache key ignores alpha, so one colour at many opacities is converted once; each
            // pixel keeps its own alpha.
            const QRgb opaque = pixel | 0xFF000000u;
            auto it = done.constFind(opaque);
            if (it == done.constEnd())
                it = done.insert(opaque, darkRgb(opaque));
            line[x] = (*it & 0x00FFFFFFu) | (pixel & 0xFF000000u);
        }
    }
    out.setDevicePixelRatio(image.devicePixelRatio());
    return out.convertToFormat(image.format());
}

QPalette DarkVariant(const QPalette& palette)
{
    QPalette dark = palette;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            if (r == QPalette::NoRole)
                continue;
            dark.setColor(g, r, DarkVariant(palette.color(g, r)));
        }
    }
    return dark;
}

QColor ResolveColour(OleColor colour)
{
    // System colours come from the palette unchanged; ApplyColourScheme darkens the palette itself
    // when the scheme is dark.
    if (IsSystemColour(colour))
        return systemColour(int(colour & 0xFF));
    const QColor designed(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    if (DarkColours() && colour != kCyan)
        return DarkVariant(designed);
    return designed;
}

// Applying DarkVariant again gives back about the designed colour, so a colour picked in the dark
// windows is stored as its light original.
OleColor FromQColor(const QColor& colour)
{
    const OleColor shown = RGBColour(colour.red(), colour.green(), colour.blue());
    if (!DarkColours() || shown == kCyan)
        return shown;
    const QColor designed = DarkVariant(colour);
    return RGBColour(designed.red(), designed.green(), designed.blue());
}

// With amount 128, a channel of 0 becomes 128 and 255 stays 255. A channel of 100 becomes 128 +
// 12700 / 255 = 128 + 49 = 177.
OleColor LightenColor(OleColor colour, int amount)
{
    auto channel = [amount](unsigned c) { return std::min(255, amount + int(c) * (255 - amount) / 255); };
    const unsigned red = colour & 0xFF;
    const unsigned green = (colour >> 8) & 0xFF;
    const unsigned blue = (colour >> 16) & 0xFF;
    return RGBColour(channel(red), channel(green), channel(blue));
}

}  // namespace wm
