// The programs of the Debian package, extracted into a read-only root and run
// from there (tests/package/check-package.sh sets this up) on the desktop
// test bed, with a HOME and XDG_CONFIG_HOME of their own: settings land in
// XDG_CONFIG_HOME/wordmere/, the hotkey road works end to end, xdg-open hands
// wordmere:// addresses to the running program, and the start at login is
// switched on and off.
//
//   WORDMERE_INSTALLED_ROOT  the extracted root (its usr/bin first on PATH)
//   WORDMERE_PROGRAM_FOLDER  its usr/lib/wordmere
#include "DesktopDriver.h"
#include "WindowTitles.h"
#include "core/IniFile.h"
#include "platform/x11/X11Windows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

using namespace wmtest::titles;

QString Root()
{
    return qEnvironmentVariable("WORDMERE_INSTALLED_ROOT");
}

QString ConfigFolder()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/wordmere");
}

// Runs a tool to its end; its exit code (-1 when it did not end) and output.
int Tool(const QString& program, const QStringList& args, QString* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitCode();
}

class InstalledProgram : public wmtest::RealProgramFixture {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Root().isEmpty()) << "run by tests/package/check-package.sh";
        ASSERT_EQ(programFolder(), Root() + QStringLiteral("/usr/lib/wordmere"));
        // The root must really be read-only, for root too.
        QFile probe(programFolder() + QStringLiteral("/probe"));
        ASSERT_FALSE(probe.open(QIODevice::WriteOnly)) << "the extracted root is writable";
        ASSERT_EQ(settingsFile(), ConfigFolder() + QStringLiteral("/dicini.ini"));
        wmtest::Xdotool({"mousemove", "1200", "1000"});
    }
    void TearDown() override
    {
        clipboard.stop();
        wmtest::Xdotool({"keyup", "Control_L"});
        RealProgramFixture::TearDown();
    }

    // A normal start (the first-run help turned off), settled.
    void startNormally(const QStringList& args = {})
    {
        setting("ayarlar", "donotshowstartup", "1");
        ASSERT_NO_FATAL_FAILURE(start(first, args));
        ASSERT_TRUE(wmtest::WaitFor([] { return !wm::x11::FindWindowsByTitle(kMain).isEmpty(); }, 30s));
        wmtest::Pause(3000ms, "the poll and the input engine start once the main window exists, and its first "
                              "page (two seconds later) must not replace an answer");
    }

    void click(const QRect& window, int x, int y)
    {
        wmtest::Xdotool({"mousemove", QString::number(window.x() + x), QString::number(window.y() + y), "click", "1"});
    }

    wmtest::ClipboardOwner clipboard;
};

TEST_F(InstalledProgram, TheFirstStartKeepsItsSettingsInTheUsersConfigurationFolder)
{
    QDir(ConfigFolder()).removeRecursively();
    // A start for the tray still shows the first-run help on a first run.
    ASSERT_NO_FATAL_FAILURE(start(first, {"--tray"}));
    QRect help;
    ASSERT_TRUE(wmtest::WaitFor([&] { return wmtest::Viewable(kHelp, &help); }, 30s));
    wmtest::Pause(500ms, "the window manager places the help window");
    wmtest::Viewable(kHelp, &help);

    click(help, 21, 449);  // "Don't show on start up / Baslangicta gosterme"
    EXPECT_TRUE(wmtest::WaitFor([&] { return setting("ayarlar", "donotshowstartup") == QLatin1String("1"); }, 5s));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ConfigFolder()).constData(), &st), 0) << "the folder is made at the first write";
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(QFile::exists(programFolder() + QStringLiteral("/dicini.ini")));

    click(help, 341, 448);  // "Continue / Devam"
    EXPECT_TRUE(wmtest::WaitFor([] { return !wm::x11::FindWindowsByTitle(kMain).isEmpty(); }, 30s));
    EXPECT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(kStartMenu); }, 15s));
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(InstalledProgram, TheHotkeyRoadRunsFromCopiedTextToTheAnswer)
{
    ASSERT_NO_FATAL_FAILURE(startNormally());
    clipboard.own(QStringLiteral("peace"));
    wmtest::CtrlTwice();
    QRect menu;
    ASSERT_TRUE(wmtest::WaitFor([&] { return wmtest::Viewable(kPickMenu, &menu); }, 15s)) << "no pick menu";
    EXPECT_EQ(setting("BalloonMessage", "unload"), QStringLiteral("0")) << "the channel is in the user's folder";
    wmtest::Pause(300ms, "the pick menu settles under the window manager");
    wmtest::Viewable(kPickMenu, &menu);
    click(menu, 60, 42);  // "Look-Up Definition"
    EXPECT_TRUE(wmtest::WaitFor([] { return wm::x11::FindWindowsByTitle(kPickMenu).isEmpty(); }, 5s));
    EXPECT_EQ(setting("BalloonMessage", "lookupdef"), QStringLiteral("1"));
    EXPECT_EQ(setting("BalloonMessage", "unloadwithchoice"), QStringLiteral("1"));
    QRect main;
    ASSERT_TRUE(wmtest::WaitFor([&] { return wmtest::Viewable(kMain, &main); }, 15s)) << "no answer window";

    // The answer: the result page's text, copied out of the main window.
    clipboard.stop();
    QString text;
    wmtest::WaitFor(
        [&] {
            // A blank place of the result page, below its text and links.
            click(main, 300, 420);
            wmtest::Xdotool({"key", "ctrl+a"});
            wmtest::Xdotool({"key", "ctrl+c"});
            wmtest::Pause(300ms, "the page hands its selection to the clipboard");
            Tool(QStringLiteral("xclip"), {"-o", "-selection", "clipboard"}, &text);
            return text.contains(QLatin1String("absence of war"));
        },
        20s);
    EXPECT_TRUE(text.contains(QLatin1String("absence of war"))) << "answer: " << text.left(400).toStdString();
}

TEST_F(InstalledProgram, XdgOpenShowsAWordmereAddressInTheRunningProgram)
{
    // The extracted menu entry, registered for wordmere:// links.
    const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    ASSERT_TRUE(QDir().mkpath(applications));
    QFile::remove(applications + QStringLiteral("/wordmere.desktop"));
    ASSERT_TRUE(QFile::copy(Root() + QStringLiteral("/usr/share/applications/wordmere.desktop"),
                            applications + QStringLiteral("/wordmere.desktop")));
    ASSERT_EQ(Tool(QStringLiteral("xdg-mime"), {"default", "wordmere.desktop", "x-scheme-handler/wordmere"}), 0);
    QString handler;
    ASSERT_EQ(Tool(QStringLiteral("xdg-mime"), {"query", "default", "x-scheme-handler/wordmere"}, &handler), 0);
    ASSERT_EQ(handler.trimmed(), QStringLiteral("wordmere.desktop"));

    ASSERT_NO_FATAL_FAILURE(startNormally());
    // The home page is titled with the program's name, as the start menu is:
    // its page window is one more mapped window of that title.
    const qsizetype before = wmtest::MappedWindows(kHomePage).size();
    QString output;
    EXPECT_EQ(Tool(QStringLiteral("xdg-open"), {"wordmere://home"}, &output), 0) << output.toStdString();
    EXPECT_TRUE(wmtest::WaitFor([&] { return wmtest::MappedWindows(kHomePage).size() > before; }, 30s))
        << "the home page in a page window";
    EXPECT_EQ(setting("PrevInstance", "PrevInstance"), QStringLiteral("False"));
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(InstalledProgram, ATrayStartShowsNoStartMenu)
{
    ASSERT_NO_FATAL_FAILURE(startNormally({"--tray"}));
    wmtest::Pause(2000ms, "the start menu would have shown by now");
    EXPECT_FALSE(wmtest::Viewable(kStartMenu));
    EXPECT_EQ(first.state(), QProcess::Running);
    // Another start for the tray (a second login start) changes nothing.
    start(second, {"--tray"});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    wmtest::Pause(1500ms, "a tick of the second-start poll");
    EXPECT_FALSE(wmtest::Viewable(kPopup));
    EXPECT_FALSE(wmtest::Viewable(kStartMenu));
}

TEST_F(InstalledProgram, AutostartOnWritesTheEntryAndOffRemovesIt)
{
    const QString entry = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/wordmere.desktop");
    QFile::remove(entry);
    // As the menu entry's actions run it: by name, through the PATH.
    QString output;
    ASSERT_EQ(Tool(QStringLiteral("wordmere"), {"--autostart", "on"}, &output), 0) << output.toStdString();
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry.toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QLatin1String("\nExec=wordmere --tray\n"))) << text.toStdString();
    EXPECT_EQ(Tool(QStringLiteral("desktop-file-validate"), {entry}, &output), 0) << output.toStdString();

    ASSERT_EQ(Tool(QStringLiteral("wordmere"), {"--autostart", "off"}, &output), 0) << output.toStdString();
    EXPECT_FALSE(QFile::exists(entry));
}

}  // namespace
