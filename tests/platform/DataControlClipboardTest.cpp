// The clipboard read through data control in a real compositor: headless
// sway (it refuses to run as root, so under root it runs as "nobody"), a
// native Wayland window holding the focus, wl-copy owning the selection.
#include "platform/wayland/DataControlClipboard.h"
#include "HeadlessSway.h"
#include "TestSupport.h"
#include "platform/wayland/WaylandGlobals.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace std::chrono_literals;
using wm::wayland::DataControlClipboard;

// The app id the test window must carry. showFocusedWindow waits until the compositor reports it
// as focused, and the first test checks that the focus is still there after a read.
const QString kWindowId = QStringLiteral("wordmere-test-wayland-window");

// Each test gets a fresh compositor from SetUp. The member is written as wmtest::HeadlessSway
// because this fixture's own name hides that type inside the class.
class HeadlessSway : public testing::Test {
protected:
    void SetUp() override
    {
        // Start returns an empty string on success and a reason otherwise. A reason mentioning
        // "not installed" skips the test, and any other reason fails it.
        const QString why = sway.Start();
        if (!why.isEmpty() && why.contains(QLatin1String("not installed")))
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }
    void TearDown() override
    {
        // Only the two client processes are handled here. Each one that still runs is killed and
        // given at most five seconds to finish, so a stuck client cannot hold teardown
        // indefinitely.
        for (QProcess* p : {&copier, &window}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QString socket() const { return sway.Socket(); }
    QString ipcSocket() const { return sway.IpcSocket(); }
    QProcessEnvironment clientEnvironment() const { return sway.ClientEnvironment(); }
    QString focused() const { return sway.Focused(); }

    void showFocusedWindow()
    {
        // Forcing QT_QPA_PLATFORM to wayland makes the window a client of this compositor,
        // whatever platform the client environment would otherwise pick.
        QProcessEnvironment env = clientEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        window.setProcessEnvironment(env);
        // ForwardedChannels sends the window's output to the test's own streams, so its messages
        // appear in the test log.
        window.setProcessChannelMode(QProcess::ForwardedChannels);
        window.start(wmtest::ProgramPath(kWindowId), {});
        ASSERT_TRUE(window.waitForStarted());
        // Waits up to ten seconds for the focus. On a timeout, the message shows what is focused
        // instead.
        ASSERT_TRUE(wmtest::WaitFor([&] { return focused() == kWindowId; }, 10s)) << "focused: " << focused().toStdString();
    }

    // wl-copy owns the selection with `text` (as `type`) until the next copy.
    void copy(const QByteArray& text, const QString& type = QString())
    {
        // A previous wl-copy that still serves is killed first, because one QProcess cannot be
        // started again while it runs.
        if (copier.state() != QProcess::NotRunning) {
            copier.kill();
            copier.waitForFinished(5000);
        }
        copier.setProcessEnvironment(clientEnvironment());
        // --foreground keeps wl-copy as this very process. The SIGSTOP test relies on that, since
        // it signals copier.processId().
        QStringList args{QStringLiteral("--foreground")};
        if (!type.isEmpty())
            args << QStringLiteral("--type") << type;
        copier.start(QStringLiteral("wl-copy"), args);
        ASSERT_TRUE(copier.waitForStarted());
        // The content goes in on stdin. Closing the write channel ends the input, so wl-copy has
        // the complete content to serve.
        copier.write(text);
        copier.closeWriteChannel();
    }

    // The clients end before the compositor.
    wmtest::HeadlessSway sway;
    QProcess window, copier;
};

TEST_F(HeadlessSway, TheClipboardIsReadWhileAnotherProgramHasTheFocus)
{
    // An ASSERT inside a helper returns only from the helper. ASSERT_NO_FATAL_FAILURE stops the
    // test itself if one fired.
    ASSERT_NO_FATAL_FAILURE(showFocusedWindow());
    // Kept as a named array because constData below points into it for the probe's call.
    const QByteArray display = socket().toLocal8Bit();

    const wm::wayland::WaylandGlobals globals = wm::wayland::ProbeWaylandGlobals(display.constData());
    ASSERT_TRUE(globals.connected);
    // Choose must pick the wlr protocol from what this compositor advertises. The constructor
    // below names that protocol explicitly anyway.
    ASSERT_EQ(DataControlClipboard::Choose(globals), DataControlClipboard::Protocol::Wlr)
        << "sway 1.7 offers the wlr protocol only";

    DataControlClipboard clipboard(DataControlClipboard::Protocol::Wlr, display);
    EXPECT_EQ(clipboard.Name(), QStringLiteral("zwlr_data_control_manager_v1"));
    // Before any copy, Text is empty and LastError says why, which keeps an empty selection apart
    // from a failure.
    EXPECT_EQ(clipboard.Text(), QString());
    EXPECT_EQ(clipboard.LastError(), QStringLiteral("the clipboard is empty"));

    // A word with non-ASCII letters checks that the bytes are decoded as UTF-8.
    const QString word = QStringLiteral("deniz kabuğu");
    copy(word.toUtf8());
    QString text;
    // Text is polled because wl-copy takes the selection some time after it starts. The assignment
    // inside the lambda keeps the last read for the failure message.
    EXPECT_TRUE(wmtest::WaitFor([&] { return (text = clipboard.Text()) == word; }, 5s))
        << text.toStdString() << " / " << clipboard.LastError().toStdString();
    EXPECT_EQ(focused(), kWindowId) << "the read took no focus";

    // A new copy replaces the old one; a picture is no text.
    copy("second");
    // The second copy's wl-copy replaces the first, and the clipboard must follow the new owner.
    EXPECT_TRUE(wmtest::WaitFor([&] { return clipboard.Text() == QLatin1String("second"); }, 5s));
    // Six bytes offered only under the image/png type. The length is given explicitly, so the
    // array holds exactly those bytes.
    copy(QByteArray("\x89PNG\r\n", 6), QStringLiteral("image/png"));
    EXPECT_TRUE(wmtest::WaitFor(
        [&] { return clipboard.Text().isEmpty() && clipboard.LastError() == QLatin1String("the clipboard holds no text"); },
        5s))
        << clipboard.LastError().toStdString();

    // The protocol the compositor lacks, and a compositor that is gone.
    DataControlClipboard ext(DataControlClipboard::Protocol::Ext, display);
    // An Ext clipboard on a compositor without that global returns empty text and names the
    // missing global.
    EXPECT_EQ(ext.Text(), QString());
    EXPECT_EQ(ext.LastError(), QStringLiteral("the compositor does not offer ext_data_control_manager_v1"));
    // A socket path under the temporary folder where no compositor listens gives "no Wayland
    // connection".
    DataControlClipboard nowhere(DataControlClipboard::Protocol::Wlr,
                                 (QDir::tempPath() + QStringLiteral("/wordmere-test-no-compositor")).toLocal8Bit());
    EXPECT_EQ(nowhere.Text(), QString());
    EXPECT_EQ(nowhere.LastError(), QStringLiteral("no Wayland connection"));
}

// The owner is stopped with SIGSTOP, so it keeps the selection while its reads never get an
// answer.
TEST_F(HeadlessSway, AnOwnerThatNeverAnswersCostsTheTimeLimitOnly)
{
    // A stopped wl-copy holds the selection but writes nothing.
    copy("held");
    const QByteArray display = socket().toLocal8Bit();
    // The third argument is the read's time limit in milliseconds, the same 300 that the expected
    // error text quotes.
    DataControlClipboard clipboard(DataControlClipboard::Protocol::Wlr, display, 300);
    // Reading successfully first shows that the later empty result comes from the stop, not from a
    // slow start.
    ASSERT_TRUE(wmtest::WaitFor([&] { return clipboard.Text() == QLatin1String("held"); }, 5s));
    ::kill(pid_t(copier.processId()), SIGSTOP);
    // With the owner stopped, Text must return empty once the limit passes instead of blocking.
    EXPECT_EQ(clipboard.Text(), QString());
    EXPECT_TRUE(clipboard.LastError().contains(QLatin1String("did not answer within 300 ms")))
        << clipboard.LastError().toStdString();
    ::kill(pid_t(copier.processId()), SIGCONT);
}

// Runs the input monitor's --session mode as a client of this compositor and looks for three lines
// in its output.
TEST_F(HeadlessSway, TheSessionReportNamesTheDataControlBackend)
{
    QProcess monitor;
    QProcessEnvironment env = clientEnvironment();
    // QT_QPA_PLATFORM is removed so the monitor makes its own platform choice. The desktop and
    // session type are set as a login manager would set them.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("sway"));
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    monitor.setProcessEnvironment(env);
    monitor.start(wmtest::ProgramPath(QStringLiteral("wordmere-input-monitor")), {QStringLiteral("--session")});
    // Twenty seconds for the whole probe and report. A run that does not finish in time fails
    // here.
    ASSERT_TRUE(monitor.waitForFinished(20000));
    EXPECT_EQ(monitor.exitCode(), 0);
    const QString report = QString::fromUtf8(monitor.readAllStandardOutput());
    // The SWAYSOCK line must carry this compositor's IPC socket, which shows that the client
    // environment reached the report. The clipboard line must name wlr in use and ext as not
    // offered.
    for (const QString& line : {QStringLiteral("XDG_CURRENT_DESKTOP=sway"), QStringLiteral("SWAYSOCK=") + ipcSocket(),
                                QStringLiteral("clipboard: in use zwlr_data_control_manager_v1 on Wordmere's own "
                                               "Wayland connection | not available: ext-data-control-v1 (the "
                                               "compositor does not offer it)")})
        EXPECT_TRUE(report.contains(line)) << line.toStdString() << "\n" << report.toStdString();
}

}  // namespace
