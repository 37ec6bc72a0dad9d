// wordmere-input-monitor --evdev FIFO on a real X server: the letter keys of
// the evdev keyboards follow the X server's keyboard device as setxkbmap
// changes its layout, without a restart.
#include "../evdev/Records.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace wmtest;

void setxkbmap(const QStringList& args)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("setxkbmap"), args), 0) << args.join(u' ').toStdString();
}

class KeymapFollow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        setxkbmap({"us"});
        fifo = folder.filePath(QStringLiteral("event0"));
        ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Defaults that differ from every layout below, so a fallback shows.
        env.insert(QStringLiteral("XKB_DEFAULT_LAYOUT"), QStringLiteral("de"));
        env.insert(QStringLiteral("XDG_SESSION_ID"), QStringLiteral("no-such-session"));
        monitor.setProcessEnvironment(env);
        monitor.start(ProgramPath(QStringLiteral("wordmere-input-monitor")), {QStringLiteral("--evdev"), fifo});
        ASSERT_TRUE(monitor.waitForStarted());
        ASSERT_TRUE(WaitFor([&] {
            err += monitor.readAllStandardError();
            return err.contains("watching") || monitor.state() == QProcess::NotRunning;
        })) << err.toStdString();
        ASSERT_EQ(loads(), 1) << err.toStdString();
        writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(writer, 0);
    }
    void TearDown() override
    {
        if (writer >= 0)
            ::close(writer);
        monitor.kill();
        monitor.waitForFinished();
        QProcess::execute(QStringLiteral("setxkbmap"), {"us"});
    }

    // How often the monitor said it loaded the device's keymap.
    int loads()
    {
        err += monitor.readAllStandardError();
        return int(err.count("keymap for the letter keys: XWayland's keyboard device\n"));
    }

    // Runs setxkbmap and waits until the monitor has taken the new keymap.
    void changeLayout(const QStringList& args)
    {
        Pause(std::chrono::milliseconds(300), "the loads of an earlier change to come in");
        const int before = loads();
        setxkbmap(args);
        ASSERT_TRUE(WaitFor([&] { return loads() > before; }, std::chrono::milliseconds(5000))) << err.toStdString();
        Pause(std::chrono::milliseconds(300), "a change may come as more than one event");
    }

    // The key names the engine gives for left Ctrl held with `code` pressed.
    QString ctrlWith(unsigned short code)
    {
        out += monitor.readAllStandardOutput();
        const qsizetype seen = out.count('\n');
        const std::string bytes = Frame(KEY_LEFTCTRL, 1) + Frame(code, 1) + Frame(code, 0) + Frame(KEY_LEFTCTRL, 0);
        EXPECT_EQ(::write(writer, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        WaitFor([&] {
            out += monitor.readAllStandardOutput();
            return out.count('\n') >= seen + 4;
        });
        const QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts).mid(int(seen));
        for (const QString& line : lines)
            if (line.startsWith(QLatin1String("HotKeysDown LCTRL+")))
                return line.section(u' ', 1, 1);
        return lines.join(u'|');
    }

    QTemporaryDir folder;
    QString fifo;
    int writer = -1;
    QProcess monitor;
    QByteArray out, err;
};

TEST_F(KeymapFollow, LettersFollowTheLayoutSetWhileTheMonitorRuns)
{
    EXPECT_EQ(ctrlWith(KEY_C), "LCTRL+C");
    EXPECT_EQ(ctrlWith(KEY_V), "LCTRL+V");

    changeLayout({"tr", "-variant", "f"});
    EXPECT_EQ(ctrlWith(KEY_V), "LCTRL+C") << "Turkish-F: the key that types c";
    EXPECT_EQ(ctrlWith(KEY_C), "LCTRL+V");

    changeLayout({"us", "-variant", "dvorak"});
    EXPECT_EQ(ctrlWith(KEY_I), "LCTRL+C") << "Dvorak: the key that types c";
    EXPECT_EQ(ctrlWith(KEY_DOT), "LCTRL+V");
    EXPECT_EQ(ctrlWith(KEY_V), "LCTRL+K");
}

}  // namespace
