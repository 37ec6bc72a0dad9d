// The real program in a Wayland session: headless sway with XWayland, a
// native Wayland window holding the focus, the text copied there with
// wl-copy. `wordmere --gesture` (the desktop shortcut) reads it through data
// control and shows the pick menu, and the focus stays where it was.
#include "DesktopDriver.h"
#include "HeadlessSway.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const QString kWindowId = QStringLiteral("wordmere-test-wayland-window");

class WaylandProgram : public wmtest::RealProgramFixture {
protected:
    void SetUp() override
    {
        const QString why = sway.Start(true);
        if (!why.isEmpty() && why.contains(QLatin1String("not installed")))
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        ASSERT_TRUE(sway.AdmitThisUserToXWayland()) << "xhost (x11-xserver-utils) is needed";
    }
    void TearDown() override
    {
        for (QProcess* p : {&first, &second, &window, &copier}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        wmtest::RealProgramFixture::TearDown();
    }

    // The program's environment in this session: XWayland's display, the
    // compositor's socket, its own runtime folder.
    QProcessEnvironment programEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("DISPLAY"), sway.XDisplay());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), sway.Socket());
        env.insert(QStringLiteral("SWAYSOCK"), sway.IpcSocket());
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("sway"));
        return env;
    }

    // A pick menu mapped on XWayland's display.
    bool pickMenuShown() const
    {
        QProcess xdotool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), sway.XDisplay());
        xdotool.setProcessEnvironment(env);
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                  QStringLiteral("--name"), QStringLiteral("^HotkeyBalloon$")});
        return xdotool.waitForFinished(5000) && xdotool.exitCode() == 0;
    }

    wmtest::HeadlessSway sway;
    QProcess window, copier;
};

TEST_F(WaylandProgram, TheGestureReadsTheClipboardThroughDataControlAndLeavesTheFocus)
{
    setting("ayarlar", "donotshowstartup", "1");
    first.setProcessEnvironment(programEnvironment());
    first.setProcessChannelMode(QProcess::SeparateChannels);
    first.start(programFolder() + QStringLiteral("/wordmere"), {});
    ASSERT_TRUE(first.waitForStarted());
    QString log;
    ASSERT_TRUE(wmtest::WaitFor(
        [&] {
            log += QString::fromLocal8Bit(first.readAllStandardError());
            return sway.Focused() == QLatin1String("Wordmere");
        },
        30s))
        << "the start menu through XWayland; focused: " << sway.Focused().toStdString() << "\n"
        << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("wordmere: clipboard: in use zwlr_data_control_manager_v1")))
        << log.toStdString();
    wmtest::Pump(1500ms);  // the poll runs once the main window exists

    // Another program, native to Wayland, has the focus and the copied text.
    QProcessEnvironment client = sway.ClientEnvironment();
    client.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    window.setProcessEnvironment(client);
    window.start(wmtest::ProgramPath(kWindowId), {});
    ASSERT_TRUE(window.waitForStarted());
    ASSERT_TRUE(wmtest::WaitFor([&] { return sway.Focused() == kWindowId; }, 10s)) << sway.Focused().toStdString();
    copier.setProcessEnvironment(sway.ClientEnvironment());
    copier.start(QStringLiteral("wl-copy"), {QStringLiteral("--foreground")});
    ASSERT_TRUE(copier.waitForStarted());
    copier.write("peace");
    copier.closeWriteChannel();
    wmtest::Pump(500ms);

    second.setProcessEnvironment(programEnvironment());
    second.start(programFolder() + QStringLiteral("/wordmere"), {QStringLiteral("--gesture")});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(wmtest::WaitFor([&] { return pickMenuShown(); }, 10s)) << "the pick menu for the Wayland window's text";
    wmtest::Pump(500ms);
    EXPECT_EQ(sway.Focused(), kWindowId) << "the menu took no focus";
}

}  // namespace
