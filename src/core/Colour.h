#pragma once

#include <QColor>
#include <QtGlobal>

namespace wm {

// A colour as the program stores it: red in the lowest byte, then green, then
// blue. A value with the top bit set names a system colour by the index in
// its low byte (see ResolveColour).
using OleColor = quint32;

constexpr OleColor RGBColour(int red, int green, int blue)
{
    return OleColor(red & 0xFF) | (OleColor(green & 0xFF) << 8) | (OleColor(blue & 0xFF) << 16);
}

constexpr OleColor kCyan = 0xFFFF00;  // background and transparent colour of the borderless windows
constexpr OleColor kWhite = 0xFFFFFF;
constexpr OleColor kSystemColourFlag = 0x80000000u;

constexpr bool IsSystemColour(OleColor colour)
{
    return (colour & kSystemColourFlag) != 0;
}

// System colour indexes used by the controls.
enum SystemColour : int {
    kColourWindow = 5,
    kColourWindowText = 8,
    kColourHighlight = 13,
    kColourHighlightText = 14,
    kColourButtonFace = 15,
    kColourButtonShadow = 16,
    kColourGrayText = 17,
    kColourButtonText = 18,
    kColour3DHighlight = 20,
    kColour3DDarkShadow = 21,
    kColour3DLight = 22,
    kColourInfoText = 23,
    kColourInfoBack = 24,
};

constexpr OleColor SystemColourValue(int index)
{
    return kSystemColourFlag | OleColor(index & 0xFF);
}

// The QColor of a stored colour; system colours come from the application
// palette at the moment of the call.
QColor ResolveColour(OleColor colour);
OleColor FromQColor(const QColor& colour);

// Blends a colour towards white: each channel c becomes
// amount + c * (255 - amount) / 255 (integer division), at most 255.
OleColor LightenColor(OleColor colour, int amount);

}  // namespace wm
