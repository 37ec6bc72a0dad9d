#include "platform/evdev/SessionActivity.h"

#include <systemd/sd-login.h>

#include <unistd.h>

#include <cstdlib>

namespace wm::evdev {

namespace {

constexpr qint64 kAskEveryMs = 250;

// Takes a string sd-login allocated.
QString taken(char* text)
{
    const QString value = text ? QString::fromUtf8(text) : QString();
    std::free(text);
    return value;
}

class SdLoginSessions : public LoginSessions {
public:
    QString OwnSession() override
    {
        const QString named = qEnvironmentVariable("XDG_SESSION_ID");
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
};

}  // namespace

std::unique_ptr<LoginSessions> SystemLoginSessions()
{
    return std::make_unique<SdLoginSessions>();
}

LogindSessionActivity::LogindSessionActivity(std::unique_ptr<LoginSessions> login) : login_(std::move(login)) {}

bool LogindSessionActivity::Active()
{
    if (!age_.isValid() || age_.elapsed() >= kAskEveryMs) {
        const QString session = login_->OwnSession();
        active_ = session.isEmpty() || login_->IsActive(session).value_or(true);
        age_.start();
    }
    return active_;
}

std::unique_ptr<SessionActivity> CreateSessionActivity()
{
    return std::make_unique<LogindSessionActivity>();
}

}  // namespace wm::evdev
