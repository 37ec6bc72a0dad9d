/*
 * Turns stored colours into QColors and back, and blends them towards white. A stored value with
 * the system flag set is looked up by its low byte in the application palette through
 * systemColour, at the moment of the call. Any other value is split into red, green and blue
 * bytes, lowest first. LightenColor works on the three bytes directly and always returns a plain
 * RGB value.
 */
#include "core/Colour.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace wm {

namespace {

// Maps a system colour index to a role of the current palette; several indexes share one role (2
// and 10 both give Highlight), and any index without a case, such as 25, falls back to Button.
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

}  // namespace

QColor ResolveColour(OleColor colour)
{
    // The flag is checked first because a system value also has a low byte: 0x80000005 resolves to
    // the palette's Base colour, not to RGB (5, 0, 0).
    if (IsSystemColour(colour))
        return systemColour(int(colour & 0xFF));
    // Bits 24 to 30 play no part, and the QColor is fully opaque.
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

OleColor FromQColor(const QColor& colour)
{
    return RGBColour(colour.red(), colour.green(), colour.blue());
}

OleColor LightenColor(OleColor colour, int amount)
{
    // Worked numbers for amount 64: c = 0 gives 64, c = 255 gives 64 + 191 = 255, c = 100 gives 64
    // + 19100 / 255 = 64 + 74 = 138; the min only matters when amount is above 255.
    auto channel = [amount](unsigned c) { return std::min(255, amount + int(c) * (255 - amount) / 255); };
    const unsigned red = colour & 0xFF;
    const unsigned green = (colour >> 8) & 0xFF;
    const unsigned blue = (colour >> 16) & 0xFF;
    return RGBColour(channel(red), channel(green), channel(blue));
}

}  // namespace wm
