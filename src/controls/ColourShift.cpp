/*
 * Colour arithmetic for button drawing: shifting a colour lighter or darker with blue scaled by
 * its own value, adding capped amounts to each component, and rounding halves to even.
 */
#include "controls/ColourShift.h"

#include <algorithm>
#include <cmath>

namespace wm {

namespace {
int clampByte(int value)
{
    return std::clamp(value, 0, 255);
}
}  // namespace

QColor ShiftColour(const QColor& colour, int n)
{
    const int blue = colour.blue();
    // Integer division scales blue by itself: with blue 96 and n 10, blue becomes 96 + 960 / 192 =
    // 101, and a blue of 0 never moves.
    return QColor(clampByte(colour.red() + n), clampByte(colour.green() + n), clampByte(blue + n * blue / 192));
}

QColor AddCapped(const QColor& colour, int red, int green, int blue)
{
    return QColor(std::min(255, colour.red() + red), std::min(255, colour.green() + green),
                  std::min(255, colour.blue() + blue));
}

int RoundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which is round-to-even.
    return int(std::nearbyint(value));
}

}  // namespace wm
