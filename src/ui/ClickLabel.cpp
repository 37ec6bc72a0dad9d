/*
 * Makes a label act like a button: a left press emits pressed, a release over the label emits
 * clicked, and Space or Enter emits both when something listens. Connecting to either signal gives
 * the label Tab focus, and a dotted focus frame is drawn only when focus arrived by keyboard.
 * PopupPoint tells menus whether to open under the label or at the mouse, depending on how it was
 * last activated.
 */
#include "ui/ClickLabel.h"

#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

namespace wm {

bool ClickLabel::Acts() const
{
    // True only while a receiver is connected; a label nobody listens to lets Space and Enter pass
    // on to its parent.
    return isSignalConnected(QMetaMethod::fromSignal(&ClickLabel::pressed)) ||
           isSignalConnected(QMetaMethod::fromSignal(&ClickLabel::clicked));
}

void ClickLabel::setDecorative(bool on)
{
    decorative_ = on;
}

void ClickLabel::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&ClickLabel::pressed) || signal == QMetaMethod::fromSignal(&ClickLabel::clicked))
        setFocusPolicy(Qt::TabFocus);
    QLabel::connectNotify(signal);
}

void ClickLabel::Activate()
{
    emit pressed();
    emit clicked();
}

QPoint ClickLabel::PopupPoint() const
{
    return byKey_ ? mapToGlobal(rect().bottomLeft()) : QCursor::pos();
}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        leftDown_ = true;
        byKey_ = false;
        emit pressed();
    }
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A click needs the press to have begun on this label and the release to land inside it,
        // so dragging off cancels it.
        const bool click = leftDown_ && rect().contains(event->position().toPoint());
        leftDown_ = false;
        if (click)
            emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (Acts() && modifiers == Qt::NoModifier) {
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Auto-repeats are accepted but not acted on, so holding Space activates once.
            if (!event->isAutoRepeat()) {
                byKey_ = true;
                Activate();
            }
            event->accept();
            return;
        }
    }
    QLabel::keyPressEvent(event);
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

void ClickLabel::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // Focus from window activation, a closed popup or a mouse press draws no frame; Tab and other
    // reasons do.
    showFocus_ = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MouseFocusReason;
    QLabel::focusInEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus() || !showFocus_)
        return;
    // Dots in black over white, seen on any ground.
    QPainter painter(this);
    // The rectangle is shrunk by one so its right and bottom edges fall inside the widget.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(frame);
}

}  // namespace wm
