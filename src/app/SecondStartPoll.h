#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace wm {

class WindowRegistry;

// The running copy's answer to a second start: once a second (and whenever
// the settings file changes, where the program watches it) it reads the
// flag a second copy leaves, clears it, and either runs the hotkey's second
// C (a `--gesture` start), opens the address the second copy was given in a
// page window or, without either, shows the pop-up dictionary and brings the
// main dictionary window forward. Runs from its creation until the end.
class SecondStartPoll : public QObject {
    Q_OBJECT
public:
    // Opens an accepted address in a page window of the program.
    using OpenAddress = std::function<void(const QString& address)>;
    // Runs the hotkey look-up as at the copy keystroke's second C.
    using Gesture = std::function<void()>;

    explicit SecondStartPoll(WindowRegistry& windows, QObject* parent = nullptr, OpenAddress open = {},
                             Gesture gesture = {});

    // One tick of the poll; returns whether it reacted.
    bool Tick();

private:
    // What the settings file's entry says of it: a file rewritten (or
    // replaced) since differs.
    struct FileState {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        static FileState Of(const QString& path);
        bool operator==(const FileState&) const = default;
    };

    WindowRegistry& windows_;
    OpenAddress open_;
    Gesture gesture_;
    QTimer timer_;  // `Timer4`
    // The file as it was at the last tick that read it and found no flag.
    FileState unchanged_;
};

// The settings a second start leaves for the running copy: the flag and,
// written before it, the address it was started with (if any).
void LeaveSecondStartFlag(const QString& address = QString());
// The same for `wordmere --gesture`: the gesture mark, then the flag.
void LeaveGestureFlag();
// Removes a gesture mark an earlier run left unanswered (the flag stays).
void ForgetGestureFlag();

// The address among a command line's arguments (the first one after the
// program name that is not an option or an option's value); "" if none.
QString AddressArgument(const QStringList& arguments);

}  // namespace wm
