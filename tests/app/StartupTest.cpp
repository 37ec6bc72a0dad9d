#include "app/Startup.h"
#include "TestSupport.h"
#include "app/InstanceLock.h"
#include "app/SecondStartPoll.h"
#include "app/Shutdown.h"
#include "app/WindowRegistry.h"
#include "core/Settings.h"
#include "ui/SysTray.h"
#include "ui/WebEngineStart.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using wm::StartKind;

// One row of the table: whether another copy is running, the donotshowstartup text, and the start
// kind expected.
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

// Only the exact text "0" with no other copy gives the first-run help; " 0" and "00" start
// normally, so the flag is compared as text, not read as a number. When another copy is running,
// the flag is ignored.
INSTANTIATE_TEST_SUITE_P(Cases, DecideStartTable,
                         testing::Values(DecideCase{false, "0", StartKind::FirstRunHelp},
                                         DecideCase{false, "", StartKind::Normal}, DecideCase{false, "1", StartKind::Normal},
                                         DecideCase{false, " 0", StartKind::Normal},
                                         DecideCase{false, "00", StartKind::Normal},
                                         DecideCase{true, "0", StartKind::SecondCopy},
                                         DecideCase{true, "1", StartKind::SecondCopy}));

// Adds "paint" to a list at a window's first paint.
class PaintLog : public QObject {
public:
    // The log is held by reference and must outlive this filter; the filter only watches the
    // window it was installed on.
    PaintLog(QWidget* window, QStringList& log) : log_(log) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only the first paint is logged, so later repaints cannot add a second "paint" to the
        // order being checked.
        if (event->type() == QEvent::Paint && !log_.contains("paint"))
            log_ << "paint";
        // Returning false lets every event, paints included, go on to the window.
        return false;
    }

private:
    QStringList& log_;
};

// Test windows standing in for the program's windows: each records its load.
class StartupTest : public testing::Test {
protected:
    void SetUp() override
    {
        // This removes any flag an earlier test left behind, so it cannot change the start kind
        // chosen here.
        wmtest::ClearProgramSettings();
        for (const QString& name : {wm::WindowName::tts, wm::WindowName::Translator, wm::WindowName::Form1,
                                    wm::WindowName::lookup, wm::WindowName::frmmain, wm::WindowName::howtouse}) {
            // Each factory captures its own name and appends it to loads only when the registry
            // builds the window, so loads records which windows were made and in what order.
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
        // UnloadAll only schedules deletion; delivering the deferred deletes frees the windows
        // before the settings are wiped.
        windows.UnloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wmtest::ClearProgramSettings();
    }

    bool visible(const QString& name)
    {
        // Window is only asked for a name that is already loaded; an unloaded window counts as not
        // visible.
        QWidget* w = windows.IsLoaded(name) ? windows.Window(name) : nullptr;
        return w && w->isVisible();
    }

    wm::WindowRegistry windows;
    QStringList loads;
};

TEST_F(StartupTest, FirstRunShowsTheHelpWindowAlone)
{
    // With the settings just cleared, Main takes the first-run path and makes only the help
    // window.
    EXPECT_TRUE(wm::Main(windows, false));
    EXPECT_EQ(loads, QStringList{wm::WindowName::howtouse});
    EXPECT_TRUE(visible(wm::WindowName::howtouse));
}

TEST_F(StartupTest, NormalStartLoadsTheWindowsHiddenInOrderAndShowsTheStartMenu)
{
    // Both an explicit "1" and an empty flag start normally. Each pass unloads the windows and
    // empties the log, so the order check sees that pass alone.
    for (const char* flag : {"1", ""}) {
        SCOPED_TRACE(flag);
        windows.UnloadAll();
        loads.clear();
        wm::WriteIni("ayarlar", "donotshowstartup", flag);
        EXPECT_TRUE(wm::Main(windows, false));
        // Five windows load in this fixed order; only the start menu, frmmain, is shown, and the
        // help window is never made.
        EXPECT_EQ(loads, (QStringList{"tts", "Translator", "Form1", "lookup", "frmmain"}));
        for (const char* name : {"tts", "Translator", "Form1", "lookup"})
            EXPECT_FALSE(visible(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(visible(wm::WindowName::frmmain));
        EXPECT_FALSE(windows.IsLoaded(wm::WindowName::howtouse));
    }
}

TEST_F(StartupTest, ASecondCopyLeavesTheFlagAndCreatesNoWindow)
{
    // A second copy returns false and leaves PrevInstance=True for the running copy to find.
    EXPECT_FALSE(wm::Main(windows, true));
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_EQ(wm::ReadIni("PrevInstance", "PrevInstance", "False"), QStringLiteral("True"));
    // The "missing" default coming back proves the key was never written.
    EXPECT_EQ(wm::ReadIni("ayarlar", "donotshowstartup", "missing"), QStringLiteral("missing"))
        << "nothing else read or written";
}

TEST_F(StartupTest, ThePollAnswersASecondStartOnceAndClearsTheFlag)
{
    wm::WriteIni("ayarlar", "donotshowstartup", "1");
    wm::Main(windows, false);
    wm::SecondStartPoll poll(windows);
    // Without the flag a Tick returns false and shows nothing.
    EXPECT_FALSE(poll.Tick()) << "no flag: nothing happens";
    EXPECT_FALSE(visible(wm::WindowName::lookup));

    QWidget* form1 = windows.Window(wm::WindowName::Form1);
    // Form1 is minimised so the test can see the poll restore it.
    form1->showMinimized();
    wm::WriteIni("PrevInstance", "PrevInstance", "True");
    EXPECT_TRUE(poll.Tick());
    EXPECT_TRUE(visible(wm::WindowName::lookup));
    EXPECT_FALSE(form1->isMinimized()) << "a minimised main window is restored";
    EXPECT_EQ(wm::ReadIni("PrevInstance", "PrevInstance", ""), QStringLiteral("False"));
    // The first Tick set the flag back to False, so the next Tick finds nothing to do.
    EXPECT_FALSE(poll.Tick()) << "several starts within one tick give one reaction";
}

TEST_F(StartupTest, TheWebEngineWaitsForTheStartMenusFirstPaint)
{
    // The pass runs with and without the start menu; order collects both the menu's paint and the
    // engine callback.
    for (const bool startMenu : {true, false}) {
        SCOPED_TRACE(startMenu);
        QStringList order;
        QObject context;
        wm::LoadMainWindows(windows, startMenu);
        wm::WhenWebEngineFree(&context, [&] { order << "engine"; });
        // Straight after LoadMainWindows no events have run, so the engine is still held.
        EXPECT_TRUE(wm::WebEngineHeld()) << "the windows are made, nothing is drawn yet";
        EXPECT_EQ(visible(wm::WindowName::frmmain), startMenu);
        if (startMenu) {
            // The start menu draws before the engine goes.
            QWidget* menu = windows.Window(wm::WindowName::frmmain);
            // The filter goes in before the event loop runs, so the menu's first paint cannot be
            // missed.
            PaintLog paints(menu, order);
            ASSERT_TRUE(wmtest::WaitFor([] { return !wm::WebEngineHeld(); }));
            EXPECT_EQ(order, (QStringList{"paint", "engine"}));
        } else {
            ASSERT_TRUE(wmtest::WaitFor([] { return !wm::WebEngineHeld(); }));
            EXPECT_EQ(order, QStringList{"engine"});
        }
        windows.UnloadAll();
    }
}

TEST_F(StartupTest, ThePollSeesAFlagWrittenInPlaceWithTheFileKeepingItsSize)
{
    // Another program rewriting the file where it stands: same file, same
    // size, only the text (and the time) differs.
    const auto rewrite = [](const char* text) {
        // The file is opened read-write, truncated and rewritten where it stands. "Nope" and
        // "True" are both four letters, so the size stays the same and the poll must see the
        // change some other way.
        QFile file(wm::SettingsFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.resize(0);
        file.write(text);
    };
    rewrite("[PrevInstance]\nPrevInstance=Nope\n");
    wm::SecondStartPoll poll(windows);
    EXPECT_FALSE(poll.Tick());
    EXPECT_FALSE(poll.Tick()) << "unchanged";
    // The wait moves the second write's time away from the first one's on file systems whose clock
    // has coarse steps.
    QThread::msleep(30);  // past the file system's clock step
    rewrite("[PrevInstance]\nPrevInstance=True\n");
    EXPECT_TRUE(poll.Tick());
    EXPECT_EQ(wm::ReadIni("PrevInstance", "PrevInstance", ""), QStringLiteral("False"));
}

TEST_F(StartupTest, ThePollReactsWithinASecondOnItsOwnTimer)
{
    wm::WriteIni("ayarlar", "donotshowstartup", "1");
    wm::WriteIni("PrevInstance", "PrevInstance", "True");  // left by an earlier run
    wm::Main(windows, false);
    wm::SecondStartPoll poll(windows);
    // Tick is never called here; only the poll's own timer can show lookup within the 2.5 s.
    EXPECT_TRUE(wmtest::WaitFor([&] { return visible(wm::WindowName::lookup); }, std::chrono::milliseconds(2500)));
}

TEST_F(StartupTest, AGestureStartRunsTheSecondCopyOnceInsteadOfThePopUpDictionary)
{
    wm::WriteIni("ayarlar", "donotshowstartup", "1");
    wm::Main(windows, false);
    int gestures = 0;
    QStringList opened;
    // The poll gets the windows, no second argument, a recorder for addresses it opens and a
    // counter for gesture starts.
    wm::SecondStartPoll poll(
        windows, nullptr, [&](const QString& address) { opened << address; }, [&] { ++gestures; });

    wm::LeaveGestureFlag();
    // The gesture mark is Gesture=1 in the same PrevInstance section the poll reads.
    EXPECT_EQ(wm::ReadIni("PrevInstance", "Gesture", ""), QStringLiteral("1"));
    EXPECT_TRUE(poll.Tick());
    EXPECT_EQ(gestures, 1);
    EXPECT_FALSE(visible(wm::WindowName::lookup)) << "the pick menu's road, not the pop-up dictionary";
    // An empty string comes back instead of "missing", so the key is emptied, not removed.
    EXPECT_EQ(wm::ReadIni("PrevInstance", "Gesture", "missing"), QString()) << "cleared with the flag";
    EXPECT_FALSE(poll.Tick());
    EXPECT_EQ(gestures, 1);

    // A plain second start afterwards is not taken for another gesture.
    wm::LeaveSecondStartFlag();
    // A plain flag after a gesture shows lookup, does not count another gesture and opens no
    // address.
    EXPECT_TRUE(poll.Tick());
    EXPECT_EQ(gestures, 1);
    EXPECT_TRUE(visible(wm::WindowName::lookup));
    EXPECT_TRUE(opened.isEmpty());

    // A mark left by an earlier run is forgotten at a plain start.
    wm::LeaveGestureFlag();
    // Forgetting the mark leaves the flag set, so the next Tick still reacts, but as a plain
    // second start.
    wm::ForgetGestureFlag();
    EXPECT_TRUE(poll.Tick());
    EXPECT_EQ(gestures, 1);
}

TEST_F(StartupTest, ASecondCopyLeavesItsAddressBeforeTheFlagInOneLineOfText)
{
    // Site, http and https addresses are stored exactly as given, percent escapes included. Other
    // schemes, and text with a line break or a space, store an empty OpenAddress, so the key is
    // written but blank.
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {
        {"wordmere://home", "wordmere://home"},
        {"wordmere://home/About/VOA.htm", "wordmere://home/About/VOA.htm"},
        {"https://example.org/a?b=c", "https://example.org/a?b=c"},
        {"http://example.org/%C3%A7ay", "http://example.org/%C3%A7ay"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"mailto:someone@example.org", ""},
        {"wordmere://home/x\n[ayarlar]\ndonotshowstartup=0", ""},  // no line of its own in the file
        {"http://example.org/a b", ""},
        {"not an address", ""},
    };
    for (const auto& c : cases) {
        wmtest::ClearProgramSettings();
        // A second copy with an address still returns false and loads no window; it writes the
        // flag whether or not the address is kept.
        EXPECT_FALSE(wm::Main(windows, true, QString::fromUtf8(c.given)));
        EXPECT_TRUE(loads.isEmpty());
        EXPECT_EQ(wm::ReadIni("PrevInstance", "OpenAddress", "missing"), QString::fromUtf8(c.stored)) << c.given;
        EXPECT_EQ(wm::ReadIni("PrevInstance", "PrevInstance", "False"), QStringLiteral("True"));
        EXPECT_EQ(wm::ReadIni("ayarlar", "donotshowstartup", "missing"), QStringLiteral("missing")) << c.given;
    }
    // Without an address the second start is what it always was: the flag alone.
    wmtest::ClearProgramSettings();
    EXPECT_FALSE(wm::Main(windows, true));
    EXPECT_EQ(wm::ReadIni("PrevInstance", "OpenAddress", "missing"), QStringLiteral("missing"));
}

// The poll with a recorder in place of the page window.
class SecondStartAddress : public StartupTest {
protected:
    // Each test starts from a normal start with the windows loaded and a poll that records the
    // addresses it opens.
    void SetUp() override
    {
        StartupTest::SetUp();
        wm::WriteIni("ayarlar", "donotshowstartup", "1");
        wm::Main(windows, false);
        poll =
            std::make_unique<wm::SecondStartPoll>(windows, nullptr, [this](const QString& address) { opened << address; });
    }
    void TearDown() override
    {
        // The poll is destroyed before the base TearDown unloads the windows it was given.
        poll.reset();
        StartupTest::TearDown();
    }
    std::unique_ptr<wm::SecondStartPoll> poll;
    QStringList opened;
};

TEST_F(SecondStartAddress, OnlyTheSiteHttpAndHttpsOpenTheRestIsAPlainSecondStart)
{
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"wordmere://home", true},
        {"WORDMERE://home/About/VOA.htm", true},
        {"http://example.org/", true},
        {"https://example.org/page?x=1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:lookup();void(0);", false},
        {"mailto:someone@example.org", false},
        {"data:text/html,<b>x</b>", false},
        {"wordmere:home", false},  // no host
        {"http://", false},
        {"ftp://example.org/", false},
    };
    // Each case hides lookup first, so its visibility afterwards shows only this case's reaction.
    // An address that opens leaves lookup hidden; a refused one gives a plain second start that
    // shows lookup. Scheme case does not matter: WORDMERE is taken and JavaScript is refused.
    for (const auto& c : cases) {
        windows.Window(wm::WindowName::lookup)->hide();
        opened.clear();
        wm::WriteIni("PrevInstance", "OpenAddress", QString::fromUtf8(c.address));
        wm::WriteIni("PrevInstance", "PrevInstance", "True");
        EXPECT_TRUE(poll->Tick()) << c.address;
        EXPECT_EQ(opened, c.opens ? QStringList{QString::fromUtf8(c.address)} : QStringList()) << c.address;
        EXPECT_EQ(visible(wm::WindowName::lookup), !c.opens) << c.address;
        // OpenAddress is emptied after every reacting Tick, whether or not the address opened.
        EXPECT_EQ(wm::ReadIni("PrevInstance", "OpenAddress", "missing"), QString()) << "cleared: " << c.address;
        EXPECT_EQ(wm::ReadIni("PrevInstance", "PrevInstance", ""), QStringLiteral("False"));
        EXPECT_FALSE(poll->Tick()) << "one reaction";
    }
}

TEST_F(SecondStartAddress, AnAddressWithoutTheFlagWaitsForIt)
{
    wm::WriteIni("PrevInstance", "OpenAddress", "wordmere://home");
    // An address alone does nothing; only the PrevInstance flag makes the poll act on it.
    EXPECT_FALSE(poll->Tick());
    EXPECT_TRUE(opened.isEmpty());
    wm::WriteIni("PrevInstance", "PrevInstance", "True");
    EXPECT_TRUE(poll->Tick());
    EXPECT_EQ(opened, QStringList{"wordmere://home"});
}

TEST_F(StartupTest, AFirstCopyWithAnAddressOpensItOnceTheMainWindowsAreLoaded)
{
    QStringList opened;
    const auto record = [&](const QString& address) { opened << address; };
    const QString address = QStringLiteral("wordmere://home");

    // First run: the help comes alone, as always; the address waits in the
    // file until "Continue / Devam" has loaded the main windows.
    EXPECT_TRUE(wm::Main(windows, false, address));
    EXPECT_EQ(loads, QStringList{wm::WindowName::howtouse});
    EXPECT_TRUE(visible(wm::WindowName::howtouse));
    // On the first run the address is stored and waits, because only the help window exists yet.
    EXPECT_EQ(wm::ReadIni("PrevInstance", "OpenAddress", ""), address);
    wm::LoadMainWindows(windows);
    {
        wm::SecondStartPoll afterHelp(windows, nullptr, record);
        // Once the main windows are loaded, the first Tick opens the stored address instead of
        // showing lookup.
        EXPECT_TRUE(afterHelp.Tick());
        EXPECT_EQ(opened, QStringList{address});
        EXPECT_FALSE(visible(wm::WindowName::lookup));
    }

    // Normal start: opened at the poll's first tick.
    windows.UnloadAll();
    opened.clear();
    wm::WriteIni("ayarlar", "donotshowstartup", "1");
    EXPECT_TRUE(wm::Main(windows, false, address));
    EXPECT_TRUE(visible(wm::WindowName::frmmain));
    wm::SecondStartPoll poll(windows, nullptr, record);
    EXPECT_TRUE(wmtest::WaitFor([&] { return !opened.isEmpty(); }, std::chrono::milliseconds(2500)));
    EXPECT_EQ(opened, QStringList{address});

    // An address the poll would refuse leaves nothing behind.
    windows.UnloadAll();
    wmtest::ClearProgramSettings();
    wm::WriteIni("ayarlar", "donotshowstartup", "1");
    // A refused address at a first copy leaves neither the flag nor the address in the file.
    EXPECT_TRUE(wm::Main(windows, false, QStringLiteral("javascript:alert(1)")));
    EXPECT_EQ(wm::ReadIni("PrevInstance", "PrevInstance", "missing"), QStringLiteral("missing"));
    EXPECT_EQ(wm::ReadIni("PrevInstance", "OpenAddress", "missing"), QStringLiteral("missing"));
}

TEST(SecondStart, TheAddressArgument)
{
    const struct {
        QStringList arguments;
        const char* address;
    } cases[] = {
        {{"wordmere"}, ""},
        {{"wordmere", "wordmere://home"}, "wordmere://home"},
        {{"wordmere", "-platform", "xcb", "http://a.example/"}, "http://a.example/"},
        {{"wordmere", "--style", "fusion"}, ""},
        {{"wordmere", "-reverse", "wordmere://home", "second"}, "wordmere://home"},
    };
    // Qt options are skipped: "-platform" and "--style" take the next word as their value, while
    // "-reverse" stands alone. The first argument left is the address, and "second" after it is
    // ignored.
    for (const auto& c : cases)
        EXPECT_EQ(wm::AddressArgument(c.arguments), QString::fromUtf8(c.address)) << c.arguments.join(u' ').toStdString();
}

TEST_F(StartupTest, ShutdownDisablesInputRemovesTheTrayIconAndUnloadsEveryWindow)
{
    wm::WriteIni("ayarlar", "donotshowstartup", "1");
    wm::Main(windows, false);
    QPointer<QWidget> form1 = windows.Window(wm::WindowName::Form1);
    QPointer<QWidget> menu = windows.Window(wm::WindowName::frmmain);
    // The tray icon is added so the test can check that Shutdown removes it.
    wm::AddTrayIcon(form1, QIcon(), QStringLiteral("Multilingual Dictionary"));
    int disabled = 0;
    QStringList order;
    // Inside the input callback Shutdown is called again; disabled stays at 1, so the inner call
    // never runs its callback.
    wm::Shutdown(windows, [&] {
        ++disabled;
        order << QStringLiteral("input");
        // Unloading the main window again from inside its unload does nothing more.
        wm::Shutdown(windows, [&] { ++disabled; });
    });
    EXPECT_EQ(disabled, 1);
    EXPECT_FALSE(wm::SysTray::instance().shown());
    EXPECT_TRUE(windows.LoadedWindows().isEmpty());
    // The windows are only freed once deferred deletions run; the QPointers then turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form1.isNull());
    EXPECT_TRUE(menu.isNull());
}

TEST(InstanceLock, OneCopyPerProgramFolder)
{
    // The process id in the name keeps runs that share /tmp apart.
    const QString folder = QStringLiteral("/tmp/wordmere-instance-test-") + QString::number(::getpid()) + u'/';
    {
        wm::InstanceLock first(folder);
        EXPECT_TRUE(first.acquired());
        wm::InstanceLock second(folder);
        EXPECT_FALSE(second.acquired());
        // Locks are per folder, so a subfolder is a separate program and gets its own lock.
        wm::InstanceLock elsewhere(folder + QStringLiteral("other/"));
        EXPECT_TRUE(elsewhere.acquired()) << "a copy in another folder is another program";
    }
    wm::InstanceLock again(folder);
    EXPECT_TRUE(again.acquired()) << "the lock ends with its holder";
}

TEST(InstanceLock, ACrashedRunLeavesNoStuckLock)
{
    const QString folder = QStringLiteral("/tmp/wordmere-crash-test-") + QString::number(::getpid()) + u'/';
    // The pipe makes the parent wait until the child holds the lock; without it the parent could
    // test before the child had locked.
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
    // After SIGKILL, with no cleanup in the child, the lock can be taken again.
    wm::InstanceLock afterCrash(folder);
    EXPECT_TRUE(afterCrash.acquired());
    ::close(ready[0]);
    ::close(ready[1]);
}

// Without XDG_RUNTIME_DIR the locks live in "wordmere-<uid>" in the
// temporary folder, which anybody could have made first.
TEST(InstanceLock, TheTemporaryFolderFallbackIsUsedOnlyWhenItIsOursAndPrivate)
{
    QTemporaryDir tmp, elsewhere;
    const QByteArray oldTmp = qgetenv("TMPDIR"), oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    // TMPDIR points to a fresh folder and XDG_RUNTIME_DIR is removed, which forces the fallback
    // folder tmp/wordmere-<euid>.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    const QString fallback = tmp.path() + QStringLiteral("/wordmere-") + QString::number(::geteuid());
    const QByteArray native = QFile::encodeName(fallback);
    const auto modeOf = [](const QString& path) {
        // lstat reads a link's own mode, not its target's. Only the permission bits are kept, and
        // a missing path gives 0.
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    const QString program = QStringLiteral("/opt/wordmere-fallback-test/");

    {
        SCOPED_TRACE("made by the program");
        wm::InstanceLock first(program);
        EXPECT_TRUE(first.acquired());
        EXPECT_TRUE(first.path().startsWith(fallback + u'/')) << first.path().toStdString();
        // When the program makes the folder itself, the folder is 0700 and the lock file 0600.
        EXPECT_EQ(modeOf(fallback), 0700u);
        EXPECT_EQ(modeOf(first.path()), 0600u);
        wm::InstanceLock second(program);
        EXPECT_FALSE(second.acquired()) << "a second start finds the first";
    }
    ASSERT_TRUE(QDir(fallback).removeRecursively());

    // The link target is set to 0755 so that any change made through the link would show.
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere.path()).constData(), 0755), 0);
    struct Case {
        const char* name;
        std::function<void()> make;
        QString examined;  // whose permissions must stay as they were
    };
    // Three prepared fallbacks must be refused: one others may write, a link, and one not owned
    // privately. Root hands its folder to user 65534; any other user makes it 0750 instead.
    const Case cases[] = {
        {"a folder others may write",
         [&] {
             ASSERT_EQ(::mkdir(native.constData(), 0777), 0);
             ASSERT_EQ(::chmod(native.constData(), 0777), 0);
         },
         fallback},
        {"a link to another folder",
         [&] { ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(), native.constData()), 0); },
         elsewhere.path()},
        {"another user's folder",
         [&] {
             ASSERT_EQ(::mkdir(native.constData(), 0700), 0);
             if (::geteuid() == 0)
                 ASSERT_EQ(::chown(native.constData(), 65534, 65534), 0);
             else
                 ASSERT_EQ(::chmod(native.constData(), 0750), 0);  // not private: as good as someone else's
         },
         fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const mode_t before = modeOf(c.examined);
        {
            // Each case still gets a lock, but outside the fallback and the link target, in a 0700
            // folder, and leaves the examined permissions as they were.
            wm::InstanceLock lock(program);
            EXPECT_TRUE(lock.acquired());
            EXPECT_FALSE(lock.path().isEmpty());
            EXPECT_FALSE(lock.path().startsWith(fallback + u'/')) << lock.path().toStdString();
            EXPECT_FALSE(lock.path().startsWith(elsewhere.path())) << lock.path().toStdString();
            EXPECT_EQ(modeOf(QFileInfo(lock.path()).absolutePath()), 0700u);
            EXPECT_EQ(modeOf(c.examined), before) << "never changed";
            EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << "nothing made through the link";
        }
        // The run's own folder goes with it.
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  QStringList{QFileInfo(fallback).fileName()});
        // The removal covers every kind left behind: QFile::remove deletes a link, and
        // removeRecursively and rmdir delete a folder.
        QFile::remove(fallback);
        QDir(fallback).removeRecursively();
        ::rmdir(native.constData());
    }

    // The environment is put back so later tests see their own TMPDIR and XDG_RUNTIME_DIR.
    if (oldTmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
    if (hadRuntime)
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

}  // namespace
