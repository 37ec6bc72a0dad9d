/*
 * Lets a label drag its window. A press on the label asks the window system to move the window
 * (System). If it refuses, the window follows the pointer's moves itself (Manual) until the
 * release. During a System move, the window's Move events restart a single-shot settle timer. When
 * the installed button query answers, the buttons are also polled. rest then reports a pause
 * through settled or ends the drag with dragFinished.
 */
#include "ui/DragByLabel.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace wm {

// buttons_ starts as the static query, which gives nothing until SetPointerButtons installs one.
DragByLabel::DragByLabel(QWidget* label, QWidget* window)
    : QObject(label), label_(label), window_(window), buttons_(&DragByLabel::PointerButtons)
{
    label_->installEventFilter(this);
    window_->installEventFilter(this);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &DragByLabel::rest);
    poll_.setInterval(kButtonPollMs);
    connect(&poll_, &QTimer::timeout, this, &DragByLabel::pollButtons);
}

namespace {

DragByLabel::ButtonQuery& pointerButtons()
{
    static DragByLabel::ButtonQuery query;
    return query;
}

}  // namespace

void DragByLabel::SetPointerButtons(ButtonQuery query)
{
    pointerButtons() = std::move(query);
}

std::optional<Qt::MouseButtons> DragByLabel::PointerButtons()
{
    const ButtonQuery& query = pointerButtons();
    return query ? query() : std::nullopt;
}

bool DragByLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        if ((state_ == State::System || state_ == State::Releasing) && event->type() == QEvent::Move) {
            movedSinceRest_ = true;
            settle_.start();
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        label_->setCursor(Qt::SizeAllCursor);
        // The size-all cursor is set on every press. A press with no button held, or one that
        // comes during a drag, passes on to the label.
        if (mouse->buttons() == Qt::NoButton || state_ != State::Idle)
            return false;
        // Drops any mouse grab the label holds before the move starts.
        label_->releaseMouse();
        QWindow* handle = window_->windowHandle();
        if (handle && handle->startSystemMove()) {
            state_ = State::System;
            movedSinceRest_ = false;
            settle_.start();
            // Polling starts only if the query answers now; otherwise the first quiet settle
            // interval ends the drag.
            if (buttons_ && buttons_())
                poll_.start();
        } else {
            state_ = State::Manual;
            // The pointer's offset from the window's frame corner is kept so the window moves
            // without jumping.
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
        if (state_ == State::Manual) {
            finish();
            return true;
        }
        if (state_ == State::System) {
            // The desktop gave the release back to us: its move is over.
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
                buttonsReleased();
            return true;
        }
        if (state_ == State::Releasing)
            return true;
        label_->unsetCursor();
        return false;
    default:
        return false;
    }
}

void DragByLabel::pollButtons()
{
    // A query that stops answering counts as a release.
    const std::optional<Qt::MouseButtons> held = buttons_ ? buttons_() : std::nullopt;
    if (!held || *held == Qt::NoButton)
        buttonsReleased();
}

void DragByLabel::buttonsReleased()
{
    if (state_ != State::System)
        return;
    poll_.stop();
    // The desktop may still report the window's last moves.
    state_ = State::Releasing;
    settle_.start();
}

void DragByLabel::rest()
{
    switch (state_) {
    case State::System:
        // settled is emitted once per pause, and only when the window has moved since the last
        // rest.
        if (poll_.isActive()) {
            // Still held: a pause in the middle of the move.
            if (std::exchange(movedSinceRest_, false))
                emit settled();
            return;
        }
        finish();  // the buttons cannot be asked for: the first rest ends it
        return;
    case State::Releasing:
        finish();
        return;
    case State::Idle:
    case State::Manual:
        return;
    }
}

void DragByLabel::finish()
{
    if (state_ == State::Idle)
        return;
    settle_.stop();
    poll_.stop();
    state_ = State::Idle;
    movedSinceRest_ = false;
    label_->unsetCursor();
    emit settled();
    emit dragFinished();
}

}  // namespace wm
