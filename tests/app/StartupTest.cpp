#include "InstanceLock.h"
#include "SecondStartPoll.h"
#include "Settings.h"
#include "Shutdown.h"
#include "Startup.h"
#include "SysTray.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using wm::StartKind;

struct DecideCase {
    bool anotherCopy;
    const char* flag;
    StartKind expected;
};

class DecideStartTable : public testing::TestWithParam<DecideCase> {};

TEST_P(DecideStartTable, ChoosesTheStart)
{
    EXPECT_EQ(wm::DecideStart(GetParam().anotherCopy, QString::fromLatin1(GetParam().flag)), GetParam().expected)
        << GetParam().flag;
}

INSTANTIATE_TEST_SUITE_P(Cases, DecideStartTable,
                         testing::Values(DecideCase{false, "0", StartKind::FirstRunHelp},
                                         DecideCase{false, "", StartKind::Normal},
                                         DecideCase{false, "1", StartKind::Normal},
                                         DecideCase{false, " 0", StartKind::Normal},
                                         DecideCase{false, "00", StartKind::Normal},
                                         DecideCase{true, "0", StartKind::SecondCopy},
                                         DecideCase{true, "1", StartKind::SecondCopy}));

// Test windows standing in for the program's windows: each records its load.
class StartupTest : public testing::Test {
protected:
    void SetUp() override
    {
        wmtest::ClearProgramSettings();
        for (const QString& name : {wm::WindowName::tts, wm::WindowName::Translator, wm::WindowName::Form1,
                                    wm::WindowName::lookup, wm::WindowName::frmmain, wm::WindowName::howtouse}) {
            windows.Register(name, [this, name] {
                loads << name;
                auto* w = new QWidget;
                w->setWindowTitle(name);
                return w;
            });
        }
    }
    void TearDown() override
    {
        windows.UnloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wmtest::ClearProgramSettings();
    }

    bool visible(const QString& name)
    {
        QWidget* w = windows.IsLoaded(name) ? windows.Window(name) : nullptr;
        return w && w->isVisible();
    }

    wm::WindowRegistry windows;
    QStringList loads;
};

TEST_F(StartupTest, FirstRunShowsTheHelpWindowAlone)
{
    EXPECT_TRUE(wm::Main(windows, false));
    EXPECT_EQ(loads, QStringList{wm::WindowName::howtouse});
    EXPECT_TRUE(visible(wm::WindowName::howtouse));
}

TEST_F(StartupTest, NormalStartLoadsTheWindowsHiddenInOrderAndShowsTheStartMenu)
{
    for (const char* flag : {"1", ""}) {
        SCOPED_TRACE(flag);
        windows.UnloadAll();
        loads.clear();
        wm::WriteIni("ayarlar", "donotshowstartup", flag);
        EXPECT_TRUE(wm::Main(windows, false));
        EXPECT_EQ(loads, (QStringList{"tts", "Translator", "Form1", "lookup", "frmmain"}));
        for (const char* name : {"tts", "Translator", "Form1", "lookup"})
            EXPECT_FALSE(visible(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(visible(wm::WindowName::frmmain));
        EXPECT_FALSE(windows.IsLoaded(wm::WindowName::howtouse));
    }
}

TEST_F(StartupTest, ASecondCopyLeavesTheFlagAndCreatesNoWindow)
{
    EXPECT_FALSE(wm::Main(windows, true));
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_EQ(wm::ReadIni("PrevInstance", "PrevInstance", "False"), QStringLiteral("True"));
    EXPECT_EQ(wm::ReadIni("ayarlar", "donotshowstartup", "missing"), QStringLiteral("missing")) << "nothing else read or written";
}

TEST_F(StartupTest, ThePollAnswersASecondStartOnceAndClearsTheFlag)
{
    wm::WriteIni("ayarlar", "donotshowstartup", "1");
    wm::Main(windows, false);
    wm::SecondStartPoll poll(windows);
    EXPECT_FALSE(poll.Tick()) << "no flag: nothing happens";
    EXPECT_FALSE(visible(wm::WindowName::lookup));

    QWidget* form1 = windows.Window(wm::WindowName::Form1);
    form1->showMinimized();
    wm::WriteIni("PrevInstance", "PrevInstance", "True");
    EXPECT_TRUE(poll.Tick());
    EXPECT_TRUE(visible(wm::WindowName::lookup));
    EXPECT_FALSE(form1->isMinimized()) << "a minimised main window is restored";
    EXPECT_EQ(wm::ReadIni("PrevInstance", "PrevInstance", ""), QStringLiteral("False"));
    EXPECT_FALSE(poll.Tick()) << "several starts within one tick give one reaction";
}

TEST_F(StartupTest, ThePollReactsWithinASecondOnItsOwnTimer)
{
    wm::WriteIni("ayarlar", "donotshowstartup", "1");
    wm::WriteIni("PrevInstance", "PrevInstance", "True");  // left by an earlier run
    wm::Main(windows, false);
    wm::SecondStartPoll poll(windows);
    EXPECT_TRUE(wmtest::WaitFor([&] { return visible(wm::WindowName::lookup); }, std::chrono::milliseconds(2500)));
}

TEST_F(StartupTest, ShutdownDisablesInputRemovesTheTrayIconAndUnloadsEveryWindow)
{
    wm::WriteIni("ayarlar", "donotshowstartup", "1");
    wm::Main(windows, false);
    QPointer<QWidget> form1 = windows.Window(wm::WindowName::Form1);
    QPointer<QWidget> menu = windows.Window(wm::WindowName::frmmain);
    wm::AddTrayIcon(form1, QIcon(), QStringLiteral("Multilingual Dictionary"));
    int disabled = 0;
    QStringList order;
    wm::Shutdown(windows, [&] {
        ++disabled;
        order << QStringLiteral("input");
        // Unloading the main window again from inside its unload does nothing more.
        wm::Shutdown(windows, [&] { ++disabled; });
    });
    EXPECT_EQ(disabled, 1);
    EXPECT_FALSE(wm::SysTray::instance().shown());
    EXPECT_TRUE(windows.LoadedWindows().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form1.isNull());
    EXPECT_TRUE(menu.isNull());
}

TEST(InstanceLock, OneCopyPerProgramFolder)
{
    const QString folder = QStringLiteral("/tmp/wordmere-instance-test-") + QString::number(::getpid()) + u'/';
    {
        wm::InstanceLock first(folder);
        EXPECT_TRUE(first.acquired());
        wm::InstanceLock second(folder);
        EXPECT_FALSE(second.acquired());
        wm::InstanceLock elsewhere(folder + QStringLiteral("other/"));
        EXPECT_TRUE(elsewhere.acquired()) << "a copy in another folder is another program";
    }
    wm::InstanceLock again(folder);
    EXPECT_TRUE(again.acquired()) << "the lock ends with its holder";
}

TEST(InstanceLock, ACrashedRunLeavesNoStuckLock)
{
    const QString folder = QStringLiteral("/tmp/wordmere-crash-test-") + QString::number(::getpid()) + u'/';
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        wm::InstanceLock held(folder);
        const char ok = held.acquired() ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        ::pause();  // killed by the parent
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, '1');
    {
        wm::InstanceLock whileRunning(folder);
        EXPECT_FALSE(whileRunning.acquired());
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    wm::InstanceLock afterCrash(folder);
    EXPECT_TRUE(afterCrash.acquired());
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
