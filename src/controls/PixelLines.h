#pragma once

#include <QColor>

class QPainter;

namespace wm {

// Pixel-exact drawing in the manner of the platform's line calls: a line runs
// from its first point up to, but not including, its second; a rectangle
// outline covers x1 .. x2 - 1 and y1 .. y2 - 1.
void HorizontalLine(QPainter& painter, int x1, int x2, int y, const QColor& colour);
void VerticalLine(QPainter& painter, int x, int y1, int y2, const QColor& colour);
void OutlineRect(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour);
void SetPixel(QPainter& painter, int x, int y, const QColor& colour);

}  // namespace wm
