/*
 * Starts each program with no way to reach a display and expects a clean failure: exit code 2
 * instead of a crash, and one line on standard error that starts with the program's name and
 * mentions "display". Each program runs twice, with DISPLAY unset and with it set to ":4242".
 */
#include "TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* program;
    const char* display;  // nullptr: not set at all
};

class NoDisplay : public testing::TestWithParam<Case> {};

TEST_P(NoDisplay, PrintsOneClearLineAndExitsNonZero)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // All three are removed first so nothing inherited from the test's own session lets Qt find a
    // display or choose another platform; only the case's DISPLAY, if it has one, is put back.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (GetParam().display)
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(GetParam().display));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(wmtest::ProgramPath(QString::fromLatin1(GetParam().program)), {});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "no crash";
    EXPECT_EQ(p.exitCode(), 2);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    EXPECT_EQ(err.count(u'\n'), 0) << err.toStdString();
    EXPECT_TRUE(err.startsWith(QString::fromLatin1(GetParam().program) + u':')) << err.toStdString();
    EXPECT_TRUE(err.contains(QLatin1String("display"))) << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Programs, NoDisplay,
                         testing::Values(Case{"wordmere", nullptr}, Case{"wordmere", ":4242"}, Case{"pickpad", nullptr},
                                         Case{"pickpad", ":4242"}));

}  // namespace
