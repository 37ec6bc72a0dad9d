#pragma once

#include <QObject>
#include <QSocketNotifier>

namespace wm {

class Balloon;

// `pickpad --spare`: the main program starts the pick menu ahead of need.
// The window is made and kept unmapped and uncaptioned; "ready" on standard
// output says so. A line "show" on standard input starts it as a freshly
// started pick menu would (placement read from the channel then) and shows
// it. The end of standard input before that (the main program has gone)
// ends the program.
class SpareStart : public QObject {
    Q_OBJECT
public:
    explicit SpareStart(Balloon& balloon, int input = 0, QObject* parent = nullptr);

signals:
    void shown();

private:
    void readInput();

    Balloon& balloon_;
    int input_;
    QSocketNotifier notifier_;
    QByteArray pending_;
};

}  // namespace wm
