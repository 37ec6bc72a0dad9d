#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>
#include <optional>

class QWidget;

namespace wm {

// Lets the user move a borderless window by pressing any mouse button on its
// title label. The desktop's own move loop is used where the window manager
// offers one; otherwise the window follows the mouse until the button is
// released.
//
// The desktop's move loop reports no end to the window. While it runs, the
// pointer's buttons are asked for: the move lasts as long as a button is
// held, and `settled` is raised each time the window has come to rest after
// moves (a pause in the middle of a drag included) and once more at the end.
// `dragFinished` is raised once, at the end. Where the buttons cannot be
// asked for, the first rest ends the move.
class DragByLabel : public QObject {
    Q_OBJECT
public:
    // The buttons held on the pointer, or nothing when they cannot be known.
    using ButtonQuery = std::function<std::optional<Qt::MouseButtons>()>;

    DragByLabel(QWidget* label, QWidget* window);

    bool dragging() const { return state_ != State::Idle; }

    // The pointer's state as the platform reports it (the default for every
    // drag; the program installs its backend's query at start), or nothing
    // when no query is installed. Tests put in their own per drag.
    static std::optional<Qt::MouseButtons> PointerButtons();
    static void SetPointerButtons(ButtonQuery query);
    void setButtonQuery(ButtonQuery query) { buttons_ = std::move(query); }

    // A window is at rest once no move has come for this long.
    static constexpr int kSettleMs = 400;
    // How often the buttons are asked for while the desktop moves the window.
    static constexpr int kButtonPollMs = 50;

signals:
    void settled();
    void dragFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Manual: the window follows Qt's own mouse events. System: the desktop
    // moves it while a button is held. Releasing: the button is up; the last
    // moves of the desktop are awaited.
    enum class State { Idle, System, Releasing, Manual };
    void pollButtons();
    void rest();
    void buttonsReleased();
    void finish();

    QWidget* label_;
    QWidget* window_;
    State state_ = State::Idle;
    QPoint grabOffset_;
    QTimer settle_;
    QTimer poll_;
    ButtonQuery buttons_;
    bool movedSinceRest_ = false;
};

}  // namespace wm
