#pragma once

// A headless sway for the Wayland tests. sway refuses to run as root, so
// under root it runs as the user "nobody", in a runtime folder of its own.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace wmtest {

class HeadlessSway {
public:
    ~HeadlessSway();

    // Starts it (with XWayland when asked); "" when it runs, else why not,
    // so that a test can skip where sway or its tools are missing.
    QString Start(bool xwayland = false);

    // The compositor's socket and its IPC socket, by their full paths.
    QString Socket() const;
    QString IpcSocket() const;
    // XWayland's display (":0"), once a client of sway has seen it.
    QString XDisplay() const;
    // Lets this process's user (root) use XWayland, which admits only
    // sway's user by default.
    bool AdmitThisUserToXWayland() const;

    // For clients of the compositor: its sockets, no X display.
    QProcessEnvironment ClientEnvironment() const;
    // The application id of the view that has the focus, else its name,
    // "" for none.
    QString Focused() const;
    bool Msg(const QStringList& command) const;

private:
    QTemporaryDir runtime_;
    QProcess sway_;
};

}  // namespace wmtest
