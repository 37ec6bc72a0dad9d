// CloseProgram against real programs on the X server: our own program is
// closed and, when it does not answer, ended; any other program's window of
// that title is asked to close and otherwise left alone.
#include "core/CloseProgram.h"
#include "TestSupport.h"
#include "platform/x11/X11Windows.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const QString kTarget = QStringLiteral("wordmere-test-close-target");

QString uniqueCaption()
{
    return QStringLiteral("CloseTarget-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The test helper's program file: "our own program" in these tests.
QString own()
{
    return wmtest::ProgramPath(kTarget);
}

// Some other program file (it need not run).
QString another()
{
    return wmtest::ProgramPath(QStringLiteral("wordmere-test-ini-writer"));
}

void startTarget(QProcess& target, const QString& caption, bool stubborn)
{
    QStringList args{caption};
    if (stubborn)
        args << QStringLiteral("stubborn");
    target.start(own(), args);
    ASSERT_TRUE(target.waitForStarted());
    ASSERT_TRUE(wmtest::WaitFor([&] { return !wm::x11::FindWindowsByTitle(caption).isEmpty(); }));
}

bool alive(qint64 pid)
{
    return QFile::exists(QStringLiteral("/proc/%1").arg(pid)) && ::kill(pid_t(pid), 0) == 0;
}

// Makes the window claim another process as its owner (_NET_WM_PID).
void claimPid(const QString& caption, qint64 pid)
{
    const auto found = wm::x11::FindWindowsByTitle(caption);
    ASSERT_EQ(found.size(), 1);
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-id", QString::number(found.first().id), "-f", "_NET_WM_PID", "32c", "-set",
                                          "_NET_WM_PID", QString::number(pid)});
    ASSERT_TRUE(xprop.waitForFinished(5000));
    ASSERT_TRUE(wmtest::WaitFor([&] { return wm::x11::FindWindowsByTitle(caption).value(0).pid == pid; }, 3s));
}

class CloseProgramTest : public testing::Test {
protected:
    void TearDown() override
    {
        for (QProcess* p : {&target, &bystander}) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    QProcess target, bystander;
    wm::x11::X11DesktopWindows desktop;
};

TEST_F(CloseProgramTest, WithoutSuchAWindowReturnsAndChangesNothing)
{
    startTarget(target, uniqueCaption(), false);
    const QString caption = uniqueCaption();
    wm::CloseProgram(desktop, caption, own());
    EXPECT_EQ(target.state(), QProcess::Running);
}

TEST_F(CloseProgramTest, FindsTheWindowByItsExactCaptionAndItsProcess)
{
    const QString caption = uniqueCaption();
    startTarget(target, caption, false);
    const auto found = wm::x11::FindWindowsByTitle(caption);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().pid, target.processId());
    EXPECT_TRUE(wm::x11::FindWindowsByTitle(caption.left(caption.size() - 1)).isEmpty());
    EXPECT_TRUE(wm::IsOwnProcess(target.processId(), own()));
    EXPECT_FALSE(wm::IsOwnProcess(target.processId(), another()));
    EXPECT_FALSE(wm::IsOwnProcess(::getpid(), wmtest::ProgramPath(QStringLiteral("core_close_program_test"))))
        << "never this process";
}

TEST_F(CloseProgramTest, OurOwnProgramIsClosedAndWaitedFor)
{
    const QString caption = uniqueCaption();
    startTarget(target, caption, false);
    wm::CloseProgram(desktop, caption, own());
    EXPECT_TRUE(wm::x11::FindWindowsByTitle(caption).isEmpty());
    // QProcess may have seen the end already while CloseProgram let events run.
    ASSERT_TRUE(target.state() == QProcess::NotRunning || target.waitForFinished(1000))
        << "the process had ended when CloseProgram returned";
    EXPECT_EQ(target.exitStatus(), QProcess::NormalExit) << "it closed by itself, not killed";
}

TEST_F(CloseProgramTest, OurOwnProgramIsEndedWhenItIgnoresTheRequest)
{
    const QString caption = uniqueCaption();
    startTarget(target, caption, true);
    wm::CloseProgram(desktop, caption, own(), 300ms);
    EXPECT_TRUE(wm::x11::FindWindowsByTitle(caption).isEmpty());
    ASSERT_TRUE(target.state() == QProcess::NotRunning || target.waitForFinished(2000));
    EXPECT_EQ(target.exitStatus(), QProcess::CrashExit) << "terminated";
}

TEST_F(CloseProgramTest, TheProgramRunsItsEventsWhileItWaitsAndTheResultIsTheSame)
{
    // A stubborn program of ours: the whole bound is waited, then it is ended.
    const QString caption = uniqueCaption();
    startTarget(target, caption, true);
    QList<qint64> ticksAt;
    QElapsedTimer clock;
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] { ticksAt << clock.elapsed(); });
    clock.start();
    timer.start();
    wm::CloseProgram(desktop, caption, own(), 400ms);
    const qint64 returnedAt = clock.elapsed();
    timer.stop();
    EXPECT_GE(returnedAt, 400) << "the bound is waited in full";
    EXPECT_GE(ticksAt.size(), 3) << "timers fired during the wait";
    EXPECT_TRUE(!ticksAt.isEmpty() && ticksAt.first() < 200) << "from the start of the wait";
    EXPECT_TRUE(wm::x11::FindWindowsByTitle(caption).isEmpty());
    ASSERT_TRUE(target.state() == QProcess::NotRunning || target.waitForFinished(2000));
    EXPECT_EQ(target.exitStatus(), QProcess::CrashExit) << "terminated after the wait";
}

TEST_F(CloseProgramTest, AnotherProgramIgnoringTheRequestIsLeftAlone)
{
    const QString caption = uniqueCaption();
    startTarget(target, caption, true);
    QElapsedTimer clock;
    clock.start();
    wm::CloseProgram(desktop, caption, another());
    // Nothing of ours to wait for: the caller (the hotkey flow, at every
    // left click) is not held up by a window it will not end.
    EXPECT_LT(clock.elapsed(), 1000);
    wmtest::Pause(2500ms, "well after the bound, the window is still not ended");
    EXPECT_EQ(target.state(), QProcess::Running);
    EXPECT_EQ(wm::x11::FindWindowsByTitle(caption).size(), 1);
}

TEST_F(CloseProgramTest, AnotherProgramIsStillAskedToClose)
{
    const QString caption = uniqueCaption();
    startTarget(target, caption, false);
    wm::CloseProgram(desktop, caption, another());
    ASSERT_TRUE(target.state() == QProcess::NotRunning || target.waitForFinished(5000));
    EXPECT_EQ(target.exitStatus(), QProcess::NormalExit);
}

TEST_F(CloseProgramTest, AProcessThisProgramStartedCountsAsItsOwn)
{
    const QString caption = uniqueCaption();
    startTarget(target, caption, true);
    wm::RememberStartedProcess(target.processId());
    wm::CloseProgram(desktop, caption, QString(), 300ms);  // no program file: the remembered processes alone
    ASSERT_TRUE(target.state() == QProcess::NotRunning || target.waitForFinished(2000));
    EXPECT_EQ(target.exitStatus(), QProcess::CrashExit);
}

TEST_F(CloseProgramTest, TheProcessAWindowClaimsIsNotTakenOnTrust)
{
    // A stubborn window of another program names an innocent process, then
    // this very process, as its owner; neither is ended, nor is the window's
    // real owner.
    bystander.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(bystander.waitForStarted());
    for (const qint64 claimed : {bystander.processId(), qint64(::getpid())}) {
        const QString caption = uniqueCaption();
        QProcess stubborn;
        startTarget(stubborn, caption, true);
        claimPid(caption, claimed);
        wm::CloseProgram(desktop, caption, another(), 300ms);
        wmtest::Pause(500ms, "time for an ending that must not happen");
        EXPECT_TRUE(alive(bystander.processId()));
        EXPECT_EQ(stubborn.state(), QProcess::Running);
        stubborn.kill();
        stubborn.waitForFinished(5000);
    }
}

}  // namespace
