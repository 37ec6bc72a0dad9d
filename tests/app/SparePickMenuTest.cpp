// The spare pick menu the main program keeps ready, against the real pick
// menu program on the X server.
#include "app/SparePickMenu.h"
#include "core/CloseProgram.h"
#include "platform/x11/X11Windows.h"

#include "TestSupport.h"
#include "WindowTitles.h"

#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

using wmtest::titles::kPickMenu;

// The members are built in the order they are declared. The program folder exists before the spare
// is made from its pickpad program and path, and the spy is connected to that spare before any
// test runs.
class SparePickMenuTest : public testing::Test {
protected:
    // Shown menus are found by their window title, so a spare that is not shown is never counted.
    QList<wm::TopLevelWindow> menus() { return wm::x11::FindWindowsByTitle(kPickMenu); }
    void closeMenus() { wm::CloseProgram(desktop, kPickMenu, folder.program(QStringLiteral("pickpad"))); }
    // Closing every menu at the end keeps a menu from one test out of the next.
    void TearDown() override { closeMenus(); }

    wmtest::ProgramFolder folder{{QStringLiteral("pickpad")}};
    wm::x11::X11DesktopWindows desktop;
    wm::SparePickMenu spare{folder.program(QStringLiteral("pickpad")), folder.path()};
    QSignalSpy becameReady{&spare, &wm::SparePickMenu::becameReady};
};

TEST_F(SparePickMenuTest, WokenItShowsAtOnceAndAnotherIsReadyAfterItEnds)
{
    // The test then waits for ready, so this failed Wake is itself what starts a spare.
    EXPECT_FALSE(spare.Wake()) << "none is ready before one was prepared";
    ASSERT_TRUE(wmtest::WaitFor([&] { return spare.ready(); })) << "the failed wake prepared one";
    EXPECT_TRUE(menus().isEmpty()) << "a spare has no caption and is not shown";

    qint64 pid = 0;
    ASSERT_TRUE(spare.Wake(&pid));
    EXPECT_FALSE(spare.ready());
    ASSERT_TRUE(wmtest::WaitFor([&] { return !menus().isEmpty(); }, 5s));
    // The menu that appeared belongs to the process whose id Wake handed back.
    EXPECT_EQ(menus().first().pid, pid);

    // The count is taken first, so the wait below needs a becameReady that comes after the menu
    // ends, not the one from the first spare.
    const int readyBefore = int(becameReady.count());
    closeMenus();
    EXPECT_TRUE(menus().isEmpty());
    EXPECT_TRUE(wmtest::WaitFor([&] { return becameReady.count() > readyBefore && spare.ready(); }))
        << "a new spare once the menu has ended";
    EXPECT_TRUE(menus().isEmpty());
}

TEST_F(SparePickMenuTest, ASpareThatDiedIsNotWokenAndIsReplaced)
{
    spare.Prepare();
    ASSERT_TRUE(wmtest::WaitFor([&] { return spare.ready(); }));
    // The spare, this process's one pickpad child, is killed behind its back.
    QProcess pgrep;
    // pgrep -P with this process's id and -x pickpad lists only direct children named exactly
    // pickpad. One line is required, so the kill hits the spare.
    pgrep.start(QStringLiteral("pgrep"),
                {QStringLiteral("-P"), QString::number(::getpid()), QStringLiteral("-x"), QStringLiteral("pickpad")});
    ASSERT_TRUE(pgrep.waitForFinished());
    const QList<QByteArray> children = pgrep.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(children.size(), 1);
    ASSERT_EQ(::kill(pid_t(children.first().toLongLong()), SIGKILL), 0);
    // The spare notices the death by itself; nothing here calls it before ready turns false.
    ASSERT_TRUE(wmtest::WaitFor([&] { return !spare.ready(); }));
    EXPECT_FALSE(spare.Wake()) << "the caller starts one the old way";
    EXPECT_TRUE(wmtest::WaitFor([&] { return spare.ready(); })) << "and the next one is ready";
    EXPECT_TRUE(menus().isEmpty());
}

}  // namespace
