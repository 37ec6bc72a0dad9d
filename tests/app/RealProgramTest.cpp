// The real program, started as a user starts it, watched from the X side.
#include "IniFile.h"
#include "TestSupport.h"
#include "platform/x11/X11Windows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;

// Whether a window with exactly this title is mapped (viewable) on the display.
bool shown(const QString& title)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    bool viewable = false;
    for (const auto& w : wm::x11::FindWindowsByTitle(title)) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(d, w.id, &attributes) && attributes.map_state == IsViewable)
            viewable = true;
    }
    XCloseDisplay(d);
    return viewable;
}

const QString kStartMenu = QStringLiteral("Wordmere");
const QString kHelp = QStringLiteral("How to use?");
const QString kPopup = QStringLiteral("Dictionary / Sozluk");
const QString kMain = QStringLiteral("English-English, English-Turkish, Turkish-English, Turkish-Turkish Dictionary");

class RealProgram : public testing::Test {
protected:
    RealProgram() : folder({QStringLiteral("wordmere"), QStringLiteral("pickpad")}) {}

    void TearDown() override
    {
        for (QProcess* p : {&first, &second}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    void setting(const char* section, const char* key, const char* value)
    {
        ASSERT_TRUE(wm::WriteIniFile(folder.settingsFile(), section, key, value));
    }
    QString setting(const char* section, const char* key)
    {
        return wm::ReadIniFile(folder.settingsFile(), section, key, "missing");
    }

    void start(QProcess& p)
    {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(folder.program(QStringLiteral("wordmere")), {});
        ASSERT_TRUE(p.waitForStarted());
    }

    wmtest::ProgramFolder folder;
    QProcess first, second;
};

TEST_F(RealProgram, FirstRunShowsTheHelpWindowAlone)
{
    start(first);
    ASSERT_TRUE(wmtest::WaitFor([] { return shown(kHelp); }, 20s));
    wmtest::WaitFor([] { return false; }, 1s);
    EXPECT_FALSE(shown(kStartMenu));
    EXPECT_TRUE(wm::x11::FindWindowsByTitle(kMain).isEmpty()) << "the main window is not loaded yet";
}

TEST_F(RealProgram, NormalStartShowsTheStartMenuAndASecondStartThePopUpDictionary)
{
    for (const char* value : {"1", ""}) {
        SCOPED_TRACE(value);
        setting("ayarlar", "donotshowstartup", value);
        start(first);
        ASSERT_TRUE(wmtest::WaitFor([] { return shown(kStartMenu); }, 20s));
        EXPECT_FALSE(shown(kHelp));
        EXPECT_FALSE(shown(kPopup)) << "loaded hidden";
        ASSERT_TRUE(wmtest::WaitFor([] { return !wm::x11::FindWindowsByTitle(kMain).isEmpty(); }, 10s));
        EXPECT_FALSE(shown(kMain)) << "loaded hidden";

        start(second);
        ASSERT_TRUE(second.waitForFinished(20000));
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(wmtest::WaitFor([] { return shown(kPopup); }, 5s)) << "the running copy answers";
        EXPECT_TRUE(wmtest::WaitFor([&] { return setting("PrevInstance", "PrevInstance") == QLatin1String("False"); }, 3s));
        EXPECT_EQ(first.state(), QProcess::Running);

        first.kill();
        first.waitForFinished(5000);
    }
}

QList<qint64> childrenOf(qint64 parent)
{
    QList<qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == parent)
            children << pid;
    }
    return children;
}

bool alive(qint64 pid)
{
    return QFile::exists(QStringLiteral("/proc/%1").arg(pid));
}

TEST_F(RealProgram, ClosingTheMainWindowEndsTheProgramAndLeavesNoProcessBehind)
{
    setting("ayarlar", "donotshowstartup", "1");
    start(first);
    ASSERT_TRUE(wmtest::WaitFor([] { return shown(kStartMenu); }, 20s));
    // Let the views start their page processes.
    QList<qint64> children;
    wmtest::WaitFor([&] { children = childrenOf(first.processId()); return !children.isEmpty(); }, 10s);
    const auto main = wm::x11::FindWindowsByTitle(kMain);
    ASSERT_FALSE(main.isEmpty());
    wm::x11::RequestClose(main.first().id);  // a close request to the main window itself
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    for (qint64 child : children)
        EXPECT_TRUE(wmtest::WaitFor([&] { return !alive(child); }, 5s)) << "process " << child << " left behind";
}

}  // namespace
