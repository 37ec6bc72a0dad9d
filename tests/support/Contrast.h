#pragma once

// Colour contrast as WCAG measures it: the relative luminance of sRGB
// colours and the ratio between two of them (1 to 21; 4.5 is the least for
// body text).
#include <QColor>

#include <algorithm>
#include <cmath>

namespace wmtest {

// An sRGB channel (0 to 255) in linear light, 0 to 1.
inline double LinearChannel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double RelativeLuminance(const QColor& c)
{
    return 0.2126 * LinearChannel(c.red()) + 0.7152 * LinearChannel(c.green()) + 0.0722 * LinearChannel(c.blue());
}

inline double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace wmtest
