#pragma once

#include <QColor>

namespace wm {

// Moves a colour lighter (n > 0) or darker (n < 0): red and green move by n,
// blue by n * blue / 192; each component stays within 0 to 255.
QColor ShiftColour(const QColor& colour, int n);
inline QColor Lighten(const QColor& colour, int n)
{
    return ShiftColour(colour, n);
}
inline QColor Darken(const QColor& colour, int n)
{
    return ShiftColour(colour, -n);
}

// Adds to each component separately, capping each at 255.
QColor AddCapped(const QColor& colour, int red, int green, int blue);

// Rounds to the nearest whole number, halves to the even neighbour.
int RoundHalfEven(double value);

}  // namespace wm
