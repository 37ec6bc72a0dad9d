/*
 * Filters the events of both the label and its window: a press on the label starts either the
 * platform's move loop or a manual follow of the mouse, and finish returns to Idle and emits
 * dragFinished. In the System state the end is guessed from the window's Move events, each of
 * which restarts the single-shot settle timer, so dragFinished comes 400 ms after the last move.
 */
#include "DragByLabel.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace wm {

DragByLabel::DragByLabel(QWidget* label, QWidget* window)
    : QObject(label), label_(label), window_(window)
{
    label_->installEventFilter(this);
    window_->installEventFilter(this);
    // The desktop's move loop reports no end: the window is at rest once no
    // move has arrived for a moment.
    settle_.setSingleShot(true);
    settle_.setInterval(400);
    connect(&settle_, &QTimer::timeout, this, &DragByLabel::finish);
}

bool DragByLabel::eventFilter(QObject* watched, QEvent* event)
{
    // The window's events are only watched, never consumed, so the window still handles its own
    // moves.
    if (watched == window_) {
        if (state_ == State::System && event->type() == QEvent::Move)
            settle_.start();
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        label_->setCursor(Qt::SizeAllCursor);
        // A press that reports no held button changes only the cursor and starts no drag.
        if (mouse->buttons() == Qt::NoButton)
            return false;
        label_->releaseMouse();
        QWindow* handle = window_->windowHandle();
        if (handle && handle->startSystemMove()) {
            state_ = State::System;
            settle_.start();
        } else {
            state_ = State::Manual;
            // Pressing at global (500, 300) on a frame whose top left is (450, 280) keeps (50,
            // 20); each later move puts the frame at the mouse minus (50, 20).
            grabOffset_ = mouse->globalPosition().toPoint() - window_->frameGeometry().topLeft();
        }
        return true;
    }
    case QEvent::MouseMove:
        if (state_ == State::Manual) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            window_->move(mouse->globalPosition().toPoint() - grabOffset_);
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (state_ != State::Idle) {
            // In the System state a release ends the drag only once no button is still down;
            // otherwise the settle timer ends it later.
            if (state_ == State::Manual || QGuiApplication::mouseButtons() == Qt::NoButton)
                finish();
            return true;
        }
        label_->unsetCursor();
        return false;
    default:
        return false;
    }
}

void DragByLabel::finish()
{
    if (state_ == State::Idle)
        return;
    settle_.stop();
    state_ = State::Idle;
    label_->unsetCursor();
    emit dragFinished();
}

}  // namespace wm
