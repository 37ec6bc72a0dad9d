// The real program on a desktop without a sound server: nothing modal comes
// up at start-up, the start menu takes clicks, and speaking tells the user
// once, in a note that blocks nothing.
#include "TestSupport.h"
#include "WindowTitles.h"
#include "core/IniFile.h"
#include "platform/x11/X11Windows.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The mapped (viewable) windows with exactly this title, as xdotool finds
// them under the window manager's frames.
QList<unsigned long> viewable(const QString& title)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {"search", "--onlyvisible", "--name", QStringLiteral("^%1$").arg(QRegularExpression::escape(title))});
    search.waitForFinished(5000);
    QList<unsigned long> ids;
    for (const QByteArray& line : search.readAllStandardOutput().split('\n')) {
        bool ok = false;
        const unsigned long id = line.trimmed().toULong(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

// Clicks at a point of a window given in the window's own pixels.
void clickAt(unsigned long window, int x, int y)
{
    QProcess::execute(QStringLiteral("xdotool"), {"mousemove", "--window", QString::number(window), QString::number(x),
                                                  QString::number(y), "click", "1"});
}

// What the window manager lists, for failure messages.
QString windows()
{
    QProcess wmctrl;
    wmctrl.start(QStringLiteral("wmctrl"), {"-l"});
    wmctrl.waitForFinished(5000);
    return QString::fromUtf8(wmctrl.readAllStandardOutput());
}

using namespace wmtest::titles;

}  // namespace

TEST(NoSoundServer, TheStartMenuTakesClicksAndSpeakingTellsOnce)
{
    wmtest::ProgramFolder folder({QStringLiteral("wordmere"), QStringLiteral("pickpad")});
    ASSERT_TRUE(wm::WriteIniFile(folder.settingsFile(), "ayarlar", "donotshowstartup", "1"));

    // No sound server at all, and no client that would start one.
    QTemporaryDir dir;
    QFile client(dir.filePath(QStringLiteral("client.conf")));
    ASSERT_TRUE(client.open(QIODevice::WriteOnly));
    client.write("autospawn = no\n");
    client.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + dir.filePath(QStringLiteral("missing/native")));
    env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), client.fileName());
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(folder.program(QStringLiteral("wordmere")), {});
    ASSERT_TRUE(program.waitForStarted());

    ASSERT_TRUE(wmtest::WaitFor([] { return !viewable(kStartMenu).isEmpty(); }, 30s)) << windows().toStdString();
    // The speech controls start half a second and two seconds after their
    // windows: a box they raised would be up by then.
    wmtest::Pause(4s, "the speech controls start and may raise a box");
    const QList<unsigned long> startMenu = viewable(kStartMenu);
    ASSERT_EQ(startMenu.size(), 1) << "a box came up over the start menu, or the menu went: " << windows().toStdString();

    // The text-to-speech entry of the start menu (4560, 1710 twips; 4335 x 1095).
    clickAt(startMenu.first(), 448, 150);
    ASSERT_TRUE(wmtest::WaitFor([] { return !viewable(kTts).isEmpty(); }, 10s)) << "the start menu took no click";
    const unsigned long tts = viewable(kTts).first();
    EXPECT_TRUE(wmtest::WaitFor([] { return viewable(kStartMenu).isEmpty(); }, 5s));

    // Some text, then Speak (240, 6690 twips; 1695 x 375).
    clickAt(tts, 300, 250);
    QProcess::execute(QStringLiteral("xdotool"), {"type", "--delay", "20", "Hello there"});
    clickAt(tts, 72, 458);
    ASSERT_TRUE(wmtest::WaitFor([] { return viewable(kStartMenu).size() == 1; }, 10s)) << "speaking told nothing";
    const unsigned long note = viewable(kStartMenu).first();

    // The note blocks nothing: the window below still takes clicks, and a
    // second request says nothing more, even once the note is closed.
    clickAt(tts, 72, 458);
    wmtest::Pause(1s, "a second note may not come");
    EXPECT_EQ(viewable(kStartMenu), QList<unsigned long>{note});
    wm::x11::RequestClose(note);
    ASSERT_TRUE(wmtest::WaitFor([] { return viewable(kStartMenu).isEmpty(); }, 5s));
    clickAt(tts, 72, 458);
    wmtest::Pause(2s, "no note may come once the first was closed");
    EXPECT_TRUE(viewable(kStartMenu).isEmpty()) << "told again";
    EXPECT_EQ(program.state(), QProcess::Running);

    program.kill();
    program.waitForFinished(5000);
}
