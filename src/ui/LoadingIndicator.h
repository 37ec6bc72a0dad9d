#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace wm {

// The small "Loading." box of the page windows. Its timer runs whenever the
// box is on screen: each tick advances a counter from 0 and sets the text:
// "Loading." at 1, "Loading.." at 2, "Loading..." at 3, 4 and 5, and the
// counter returns to 0 at 5. While the box (or its window) is hidden, where
// no one can see the text, the timer rests and the counter keeps its value.
class LoadingIndicator : public QWidget {
    Q_OBJECT
public:
    LoadingIndicator(QWidget* parent, int intervalMs);

    // The text after a tick that brought the counter to `counter`.
    static QString TextFor(int counter);

    void Tick();
    int counter() const { return counter_; }
    QLabel* label() const { return label_; }
    QTimer* timer() { return &timer_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* label_;
    QTimer timer_;
    int counter_ = 0;
};

}  // namespace wm
