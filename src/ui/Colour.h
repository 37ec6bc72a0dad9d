#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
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
    ColourWindow = 5,
    ColourWindowText = 8,
    ColourHighlight = 13,
    ColourHighlightText = 14,
    ColourButtonFace = 15,
    ColourButtonShadow = 16,
    ColourGrayText = 17,
    ColourButtonText = 18,
    Colour3DHighlight = 20,
    Colour3DDarkShadow = 21,
    Colour3DLight = 22,
    ColourInfoText = 23,
    ColourInfoBack = 24,
};

constexpr OleColor SystemColourValue(int index)
{
    return kSystemColourFlag | OleColor(index & 0xFF);
}

// The QColor of a stored colour; system colours come from the application
// palette at the moment of the call. Stored colours are the designed (light)
// ones: with the dark colours on, the colour shown is their dark variant,
// except cyan, the key colour of the windows and the button pictures.
QColor ResolveColour(OleColor colour);
// The stored colour of a colour as shown (with the dark colours on, the
// designed colour it is the dark variant of).
OleColor FromQColor(const QColor& colour);

// Whether the program's windows show their colours dark. Off unless the
// program turns it on at start (see core/ColourScheme.h); the pick menu
// never does.
void SetDarkColours(bool on);
bool DarkColours();

// The dark variant of a colour: the same hue, its lightness turned over
// (CIE L* becomes 100 - L*), so that white becomes black and a colour's
// contrast against white becomes nearly the same against black. Where that
// lightness cannot hold the whole saturation, the saturation gives way, not
// the hue. Applied twice it gives the colour back (within a step of
// rounding, for colours whose saturation did not give way). Alpha is kept.
QColor DarkVariant(const QColor& colour);
// Every pixel turned over as above; transparency is kept.
QImage DarkVariant(const QImage& image);
// A palette with every colour turned over.
QPalette DarkVariant(const QPalette& palette);

// Blends a colour towards white: each channel c becomes
// amount + c * (255 - amount) / 255 (integer division), at most 255.
OleColor LightenColor(OleColor colour, int amount);

}  // namespace wm
