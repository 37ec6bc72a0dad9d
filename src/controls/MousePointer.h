#pragma once

#include <QCursor>
#include <QImage>

namespace wm {

// Pointer numbers the controls accept: 0 default, 1 arrow, 2 cross, 3 I-beam,
// 11 hourglass, 12 no-drop, 13 arrow and hourglass, 15 size all, 99 the
// control's own `MouseIcon`.
constexpr int kPointerCustom = 99;

// The cursor for a pointer number; false in `useDefault` when the widget
// should simply take its parent's cursor.
QCursor CursorForPointer(int pointer, const QImage& icon, bool* useDefault);

}  // namespace wm

class QWidget;
namespace wm {
void ApplyMousePointer(QWidget* widget, int pointer, const QImage& icon);
}  // namespace wm
