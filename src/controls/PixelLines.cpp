/*
 * Draws one-pixel lines, outlines and points with fillRect so the pixels are exact. Line ends are
 * exclusive, and empty or reversed spans draw nothing.
 */
#include "controls/PixelLines.h"

#include <QPainter>

namespace wm {

void HorizontalLine(QPainter& painter, int x1, int x2, int y, const QColor& colour)
{
    if (x2 > x1)
        painter.fillRect(x1, y, x2 - x1, 1, colour);
}

void VerticalLine(QPainter& painter, int x, int y1, int y2, const QColor& colour)
{
    if (y2 > y1)
        painter.fillRect(x, y1, 1, y2 - y1, colour);
}

void OutlineRect(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    HorizontalLine(painter, x1, x2, y1, colour);
    // The bottom and right edges sit on y2 - 1 and x2 - 1; e.g. 0, 0, 10, 5 outlines columns 0..9
    // and rows 0..4.
    HorizontalLine(painter, x1, x2, y2 - 1, colour);
    VerticalLine(painter, x1, y1, y2, colour);
    VerticalLine(painter, x2 - 1, y1, y2, colour);
}

void SetPixel(QPainter& painter, int x, int y, const QColor& colour)
{
    painter.fillRect(x, y, 1, 1, colour);
}

}  // namespace wm
