#include "platform/evdev/SessionActivity.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

// logind as a test sets it.
class FakeSessions : public wm::evdev::LoginSessions {
public:
    QString own;
    std::map<QString, bool> sessions;
    bool changed = false;
    QString OwnSession() override { return own; }
    bool Changed() override { return std::exchange(changed, false); }
    std::optional<bool> IsActive(const QString& session) override
    {
        const auto found = sessions.find(session);
        return found == sessions.end() ? std::nullopt : std::optional<bool>(found->second);
    }
};

TEST(LogindSessionActivity, FollowsTheOwnSessionsActivity)
{
    const struct {
        const char* name;
        const char* own;
        bool active;
    } cases[] = {
        {"in front", "4", true},
        {"another session in front", "7", false},
        {"logind knows no such session", "9", true},
        {"no session at all (started outside a login)", "", true},
    };
    for (const auto& c : cases) {
        auto login = std::make_unique<FakeSessions>();
        login->own = QString::fromLatin1(c.own);
        login->sessions = {{QStringLiteral("4"), true}, {QStringLiteral("7"), false}};
        wm::evdev::LogindSessionActivity activity(std::move(login));
        EXPECT_EQ(activity.Active(), c.active) << c.name;
    }
}

// Asked again only when logind reports a change: a session switch is seen at
// the first look after it.
TEST(LogindSessionActivity, AsksAgainWhenLogindReportsAChange)
{
    auto owned = std::make_unique<FakeSessions>();
    FakeSessions& login = *owned;
    login.own = QStringLiteral("4");
    login.sessions = {{QStringLiteral("4"), true}};
    wm::evdev::LogindSessionActivity activity(std::move(owned));
    EXPECT_TRUE(activity.Active());
    login.sessions[QStringLiteral("4")] = false;
    EXPECT_TRUE(activity.Active()) << "nothing reported yet";
    login.changed = true;
    EXPECT_FALSE(activity.Active());
    login.sessions[QStringLiteral("4")] = true;
    login.changed = true;
    EXPECT_TRUE(activity.Active());
}

// On this machine's own logind, or none: a session that does not exist is
// not taken for one in the background.
TEST(LogindSessionActivity, TheSystemsLogindCannotTellOfAnUnknownSession)
{
    const auto login = wm::evdev::SystemLoginSessions();
    EXPECT_EQ(login->IsActive(QStringLiteral("no-such-session-4711")), std::nullopt);
}

}  // namespace
