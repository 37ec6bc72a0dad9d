// wordmere-input-monitor --evdev FIFO on a real X server: the letter keys of
// the evdev keyboards follow the X server's keyboard device as setxkbmap
// changes its layout, without a restart.
#include "../evdev/FifoMonitor.h"
#include "../evdev/Records.h"

namespace {

using namespace wmtest;

void setxkbmap(const QStringList& args)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("setxkbmap"), args), 0) << args.join(u' ').toStdString();
}

class KeymapFollow : public FifoMonitor {
protected:
    void SetUp() override
    {
        setxkbmap({"us"});
        FifoMonitor::SetUp();
        if (HasFatalFailure())
            return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Defaults that differ from every layout below, so a fallback shows.
        env.insert(QStringLiteral("XKB_DEFAULT_LAYOUT"), QStringLiteral("de"));
        env.insert(QStringLiteral("XDG_SESSION_ID"), QStringLiteral("no-such-session"));
        startMonitor(env);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(loads(), 1) << err.toStdString();
    }
    void TearDown() override
    {
        FifoMonitor::TearDown();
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
