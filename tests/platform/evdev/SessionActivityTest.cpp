#include "platform/evdev/SessionActivity.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// logind's state files in a folder of the test's own.
TEST(LogindSessionActivity, FollowsTheSessionsActiveFlag)
{
    QTemporaryDir run;
    writeFile(run.filePath("sessions/4"), "# This is private data.\nUID=1000\nACTIVE=1\nSTATE=active\n");
    writeFile(run.filePath("sessions/7"), "UID=1000\nACTIVE=0\nSTATE=online\n");
    writeFile(run.filePath("sessions/8"), "UID=1000\nSTATE=online\n");
    writeFile(run.filePath(QStringLiteral("users/%1").arg(getuid())), "NAME=me\nDISPLAY=7\nSESSIONS=7 4\n");
    const struct {
        const char* sessionId;  // XDG_SESSION_ID; empty: unset
        bool active;
    } cases[] = {
        {"4", true},          {"7", false}, {"8", true},  // no flag: active
        {"9", true},                                      // no such session: active
        {"", false},                                      // unset: the user's display session, 7
        {"../users/x", true},                             // never read outside the sessions
    };
    const QByteArray saved = qgetenv("XDG_SESSION_ID");
    for (const auto& c : cases) {
        if (*c.sessionId)
            qputenv("XDG_SESSION_ID", c.sessionId);
        else
            qunsetenv("XDG_SESSION_ID");
        wm::evdev::LogindSessionActivity activity(run.path());
        EXPECT_EQ(activity.Active(), c.active) << "session " << c.sessionId;
    }
    qputenv("XDG_SESSION_ID", saved);
    if (saved.isEmpty())
        qunsetenv("XDG_SESSION_ID");
}

TEST(LogindSessionActivity, WithoutLogindTheSessionIsActive)
{
    qunsetenv("XDG_SESSION_ID");
    wm::evdev::LogindSessionActivity activity(QStringLiteral("/nonexistent/systemd"));
    EXPECT_TRUE(activity.Active());
}

}  // namespace
