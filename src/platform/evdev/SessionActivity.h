#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace wm::evdev {

// Whether the login session the program runs in is the one in front. While
// another session has the seat (a user switch, a text console), the keyboard
// is theirs and is not read.
class SessionActivity {
public:
    virtual ~SessionActivity() = default;
    virtual bool Active() = 0;
};

// What systemd-logind says of sessions.
class LoginSessions {
public:
    virtual ~LoginSessions() = default;
    // The session this program runs in: XDG_SESSION_ID, else the session of
    // the process itself, else the user's display session; empty if none.
    virtual QString OwnSession() = 0;
    // Whether `session` is the one in front of its seat; nothing when logind
    // cannot tell (not running, no such session).
    virtual std::optional<bool> IsActive(const QString& session) = 0;
    // Whether logind's sessions may have changed since the last call: what
    // its monitor reports, or, without one, a quarter second gone by.
    virtual bool Changed() = 0;
};

// logind through libsystemd's sd-login.
std::unique_ptr<LoginSessions> SystemLoginSessions();

// The own session's activity as logind tells it, asked again only when
// logind reports a change. Where logind cannot tell, the session counts as
// active: the program reads only devices its user may read anyway.
class LogindSessionActivity : public SessionActivity {
public:
    explicit LogindSessionActivity(std::unique_ptr<LoginSessions> login = SystemLoginSessions());
    bool Active() override;

private:
    std::unique_ptr<LoginSessions> login_;
    bool asked_ = false;
    bool active_ = true;
};

std::unique_ptr<SessionActivity> CreateSessionActivity();

}  // namespace wm::evdev
