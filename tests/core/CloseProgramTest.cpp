#include "CloseProgram.h"
#include "TestSupport.h"
#include "platform/x11/X11Windows.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

QString uniqueCaption()
{
    return QStringLiteral("CloseTarget-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void startTarget(QProcess& target, const QString& caption, bool stubborn)
{
    QStringList args{caption};
    if (stubborn)
        args << QStringLiteral("stubborn");
    target.start(wmtest::ProgramPath(QStringLiteral("wordmere-test-close-target")), args);
    ASSERT_TRUE(target.waitForStarted());
    ASSERT_TRUE(wmtest::WaitFor([&] { return !wm::x11::FindWindowsByTitle(caption).isEmpty(); }));
}

TEST(CloseProgram, WithoutSuchAWindowReturnsAndChangesNothing)
{
    QProcess other;
    const QString otherCaption = uniqueCaption();
    startTarget(other, otherCaption, false);
    wm::CloseProgram(uniqueCaption());
    EXPECT_EQ(other.state(), QProcess::Running);
    EXPECT_EQ(wm::x11::FindWindowsByTitle(otherCaption).size(), 1);
    other.kill();
    other.waitForFinished();
}

TEST(CloseProgram, FindsTheWindowByItsExactCaptionAndItsProcess)
{
    QProcess target;
    const QString caption = uniqueCaption();
    startTarget(target, caption, false);
    const auto found = wm::x11::FindWindowsByTitle(caption);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().pid, target.processId());
    EXPECT_TRUE(wm::x11::FindWindowsByTitle(caption.left(caption.size() - 1)).isEmpty());
    target.kill();
    target.waitForFinished();
}

TEST(CloseProgram, ReturnsOnlyAfterTheProgramHasEnded)
{
    QProcess target;
    const QString caption = uniqueCaption();
    startTarget(target, caption, false);
    wm::CloseProgram(caption);
    EXPECT_TRUE(wm::x11::FindWindowsByTitle(caption).isEmpty());
    // QProcess may have seen the end already while CloseProgram let events run.
    ASSERT_TRUE(target.state() == QProcess::NotRunning || target.waitForFinished(1000))
        << "the process had ended when CloseProgram returned";
    EXPECT_EQ(target.exitStatus(), QProcess::NormalExit) << "it closed by itself, not killed";
}

TEST(CloseProgram, TerminatesAProgramThatIgnoresTheRequest)
{
    QProcess target;
    const QString caption = uniqueCaption();
    startTarget(target, caption, true);
    wm::CloseProgram(caption, 300ms);
    EXPECT_TRUE(wm::x11::FindWindowsByTitle(caption).isEmpty());
    ASSERT_TRUE(target.state() == QProcess::NotRunning || target.waitForFinished(2000));
    EXPECT_EQ(target.exitStatus(), QProcess::CrashExit) << "terminated";
}

}  // namespace
