#pragma once

#include <QObject>
#include <QTimer>

namespace wm {

class WindowRegistry;

// The running copy's answer to a second start: once a second it reads the
// flag a second copy leaves, clears it, shows the pop-up dictionary and brings
// the main dictionary window forward. Runs from its creation until the end.
class SecondStartPoll : public QObject {
    Q_OBJECT
public:
    explicit SecondStartPoll(WindowRegistry& windows, QObject* parent = nullptr);

    // One tick of the poll; returns whether it reacted.
    bool Tick();

private:
    WindowRegistry& windows_;
    QTimer timer_;  // `Timer4`
};

}  // namespace wm
