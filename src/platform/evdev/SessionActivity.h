#pragma once

#include <QElapsedTimer>
#include <QString>

#include <memory>

namespace wm::evdev {

// Whether the login session the program runs in is the one in front. While
// another session has the seat (a user switch, a text console), the keyboard
// is theirs and is not read.
class SessionActivity {
public:
    virtual ~SessionActivity() = default;
    virtual bool Active() = 0;
};

// systemd-logind's view, from its state files: the session's ACTIVE flag in
// /run/systemd/sessions/ID, the session being XDG_SESSION_ID or else the
// user's display session (/run/systemd/users/UID). Without logind (no such
// files) the session counts as active. The files are read at most every
// quarter second.
class LogindSessionActivity : public SessionActivity {
public:
    explicit LogindSessionActivity(QString runFolder = QStringLiteral("/run/systemd"));
    bool Active() override;

    // The value of `key` in a logind state file ("KEY=value" lines).
    static QString StateValue(const QString& path, const QString& key);

private:
    bool read() const;

    QString runFolder_;
    QElapsedTimer age_;
    bool active_ = true;
};

std::unique_ptr<SessionActivity> CreateSessionActivity();

}  // namespace wm::evdev
