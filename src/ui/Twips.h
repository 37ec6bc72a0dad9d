#pragma once

#include <cmath>

namespace wm {

// Layout positions are designed in twips; 15 twips make one logical pixel.
constexpr int kTwipsPerPixel = 15;

constexpr int PixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}
inline int TwipsToPixels(double twips)
{
    return int(std::lround(twips / kTwipsPerPixel));
}

}  // namespace wm
