#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

class QWidget;

namespace wm {

// Lets the user move a borderless window by pressing any mouse button on its
// title label. The desktop's own move loop is used where the window manager
// offers one; otherwise the window follows the mouse until the button is
// released. `dragFinished` is raised once the window has come to rest.
class DragByLabel : public QObject {
    Q_OBJECT
public:
    DragByLabel(QWidget* label, QWidget* window);

    bool dragging() const { return state_ != State::Idle; }

signals:
    void dragFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class State { Idle, System, Manual };
    void finish();

    QWidget* label_;
    QWidget* window_;
    State state_ = State::Idle;
    QPoint grabOffset_;
    QTimer settle_;
};

}  // namespace wm
