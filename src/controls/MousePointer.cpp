/*
 * Maps the controls' pointer numbers to Qt cursors and puts the result on a widget.
 * CursorForPointer sets the flag true for 0, for unknown numbers and for the custom number with a
 * null icon. ApplyMousePointer then unsets the widget's cursor instead of setting one.
 */
#include "controls/MousePointer.h"

#include <QPixmap>
#include <QWidget>

namespace wm {

QCursor CursorForPointer(int pointer, const QImage& icon, bool* useDefault)
{
    *useDefault = false;
    switch (pointer) {
    case 1:
        return QCursor(Qt::ArrowCursor);
    case 2:
        return QCursor(Qt::CrossCursor);
    case 3:
        return QCursor(Qt::IBeamCursor);
    case 11:
        return QCursor(Qt::WaitCursor);
    case 12:
        return QCursor(Qt::ForbiddenCursor);
    case 13:
        return QCursor(Qt::BusyCursor);
    case 15:
        return QCursor(Qt::SizeAllCursor);
    // The custom number uses the icon image as the cursor; with no icon it falls through to the
    // default case.
    case kPointerCustom:
        if (!icon.isNull())
            return QCursor(QPixmap::fromImage(icon));
        break;
    default:
        break;
    }
    *useDefault = true;
    return QCursor();
}

void ApplyMousePointer(QWidget* widget, int pointer, const QImage& icon)
{
    bool useDefault = false;
    const QCursor cursor = CursorForPointer(pointer, icon, &useDefault);
    if (useDefault)
        widget->unsetCursor();
    else
        widget->setCursor(cursor);
}

}  // namespace wm
