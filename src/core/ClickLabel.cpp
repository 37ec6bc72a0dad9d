/*
 * Turns QLabel mouse events into the label's signals: pressed on any left press, clicked only when
 * a left press is followed by a left release inside the label, entered and left as the pointer
 * crosses it; every event still reaches QLabel afterwards.
 */
#include "core/ClickLabel.h"

#include <QMouseEvent>

namespace wm {

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        leftDown_ = true;
        emit pressed();
    }
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const bool click = leftDown_ && rect().contains(event->position().toPoint());
        leftDown_ = false;
        if (click)
            emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::enterEvent(QEnterEvent* event)
{
    emit entered();
    QLabel::enterEvent(event);
}

void ClickLabel::leaveEvent(QEvent* event)
{
    emit left();
    QLabel::leaveEvent(event);
}

}  // namespace wm
