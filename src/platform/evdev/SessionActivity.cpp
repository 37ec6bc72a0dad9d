/*
 * Tells whether the program's own logind session is in front, using sd-login. SdLoginSessions
 * wraps the sd-login calls and a session monitor. LogindSessionActivity caches the answer and asks
 * again only on its first call or when Changed reports something. Without a monitor, Changed turns
 * true at most every 250 ms, so the answer is refreshed at that rate.
 */
#include "platform/evdev/SessionActivity.h"

#include <QElapsedTimer>

#include <systemd/sd-login.h>

#include <poll.h>
#include <unistd.h>

#include <cstdlib>

namespace wm::evdev {

namespace {

// Without logind's monitor, how often it is asked again.
constexpr qint64 kAskEveryMs = 250;

// Takes a string sd-login allocated.
QString taken(char* text)
{
    QString value = text ? QString::fromUtf8(text) : QString();
    // sd-login hands out malloc'd strings, so the text is copied and then freed here; free of null
    // does nothing.
    std::free(text);
    return value;
}

class SdLoginSessions : public LoginSessions {
public:
    SdLoginSessions()
    {
        // A failed monitor is stored as null, which makes Changed fall back on the timer.
        if (sd_login_monitor_new("session", &monitor_) < 0)
            monitor_ = nullptr;
    }
    ~SdLoginSessions() override
    {
        if (monitor_)
            sd_login_monitor_unref(monitor_);
    }
    SdLoginSessions(const SdLoginSessions&) = delete;
    SdLoginSessions& operator=(const SdLoginSessions&) = delete;

    bool Changed() override
    {
        if (!monitor_) {
            // The first call, with the timer not yet started, gives true; after that it gives true
            // once 250 ms have passed, e.g. calls at 0, 100 and 260 ms give true, false, true.
            if (age_.isValid() && age_.elapsed() < kAskEveryMs)
                return false;
            age_.start();
            return true;
        }
        pollfd ready{sd_login_monitor_get_fd(monitor_), short(sd_login_monitor_get_events(monitor_)), 0};
        // A zero timeout makes poll only look, so no pending event means no change.
        if (poll(&ready, 1, 0) <= 0)
            return false;
        // Flushing consumes the pending notification so the same change is not reported twice.
        sd_login_monitor_flush(monitor_);
        return true;
    }

    QString OwnSession() override
    {
        QString named = qEnvironmentVariable("XDG_SESSION_ID");
        if (!named.isEmpty())
            return named;
        char* session = nullptr;
        if (sd_pid_get_session(0, &session) >= 0)
            return taken(session);
        if (sd_uid_get_display(getuid(), &session) >= 0)
            return taken(session);
        return {};
    }

    std::optional<bool> IsActive(const QString& session) override
    {
        const int answer = sd_session_is_active(session.toUtf8().constData());
        if (answer < 0)
            return std::nullopt;
        return answer > 0;
    }

private:
    sd_login_monitor* monitor_ = nullptr;
    QElapsedTimer age_;
};

}  // namespace

std::unique_ptr<LoginSessions> SystemLoginSessions()
{
    return std::make_unique<SdLoginSessions>();
}

LogindSessionActivity::LogindSessionActivity(std::unique_ptr<LoginSessions> login) : login_(std::move(login)) {}

bool LogindSessionActivity::Active()
{
    if (login_->Changed() || !asked_) {
        const QString session = login_->OwnSession();
        // No session, or no answer from logind, counts as active, so reading is not blocked just
        // because logind cannot tell.
        active_ = session.isEmpty() || login_->IsActive(session).value_or(true);
        asked_ = true;
    }
    return active_;
}

std::unique_ptr<SessionActivity> CreateSessionActivity()
{
    return std::make_unique<LogindSessionActivity>();
}

}  // namespace wm::evdev
