// The real program as a screen reader sees it: the start menu read over
// AT-SPI (the accessibility bus of a private session bus) by a client of
// its own, and a button pressed through it.
#include "DesktopDriver.h"
#include "TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Fixed system paths: the tests need python3 and the AT-SPI bus launcher installed at these
// places.
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kBusLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");

// Each test gets its own D-Bus session bus and an AT-SPI bus launched on it. The program is then
// started with Qt's accessibility forced on, and the test waits for the Wordmere window. An
// outside Python client reads the tree over that bus.
class AtSpiStartMenu : public wmtest::RealProgramFixture {
protected:
    void SetUp() override
    {
        // A session bus of our own, and the accessibility bus on it.
        bus_.setProgram(QStringLiteral("dbus-daemon"));
        // --print-address=1 writes the bus address to standard output, which is read as the first
        // line. --nofork keeps the daemon as this child process so TearDown can stop it.
        bus_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        bus_.start();
        ASSERT_TRUE(bus_.waitForStarted());
        // Polls for up to 10 s, waiting 100 ms at a time for the address line.
        ASSERT_TRUE(wmtest::WaitFor([&] { return bus_.canReadLine() || bus_.waitForReadyRead(100); }, 10s));
        address_ = QString::fromLocal8Bit(bus_.readLine()).trimmed();
        ASSERT_FALSE(address_.isEmpty());
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        // The inherited accessibility bus address is dropped so the launcher and the client use
        // the accessibility bus of the private session bus.
        env_.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        launcher_.setProcessEnvironment(env_);
        // The launcher's error output is forwarded to the test's own, so its problems show in the
        // log.
        launcher_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        launcher_.start(kBusLauncher, {QStringLiteral("--launch-immediately")});
        ASSERT_TRUE(launcher_.waitForStarted());
        // A fixed one-second pause; readiness of the accessibility bus is not checked.
        wmtest::Pause(1s, "the accessibility bus comes up");

        setting("ayarlar", "donotshowstartup", "1");
        QProcessEnvironment program = env_;
        // Forces Qt to register with AT-SPI even though no screen reader is running in the
        // session.
        program.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        first.setProcessEnvironment(program);
        start(first);
        // Up to 30 s for a window titled Wordmere to be viewable.
        ASSERT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(QStringLiteral("Wordmere")); }, 30s));
    }

    void TearDown() override
    {
        // The program is stopped first, then the launcher, then the bus it runs on.
        RealProgramFixture::TearDown();
        for (QProcess* p : {&launcher_, &bus_}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                // Each process gets 3 s after terminate before it is killed.
                if (!p->waitForFinished(3000)) {
                    p->kill();
                    p->waitForFinished(3000);
                }
            }
        }
    }

    // The objects of a window as the AT-SPI client reads them; `press` names
    // a button to press through it.
    QList<QJsonObject> read(const QString& window, const QString& press = QString(), int* exitCode = nullptr)
    {
        // Runs the client script once per attempt with the program's title, the window and an
        // optional button to press. Exit code 3 means the program is not on the bus yet, so the
        // client is retried after 500 ms, up to 20 times. Any other code is expected to be 0, but
        // its output is still parsed. Each non-empty output line is one JSON object.
        QList<QJsonObject> objects;
        for (int attempt = 0; attempt < 20; ++attempt) {
            QProcess client;
            client.setProcessEnvironment(env_);
            QStringList args{QStringLiteral(WM_ATSPI_SCRIPT), QStringLiteral("Wordmere"), window};
            if (!press.isEmpty())
                args << press;
            client.start(kPython, args);
            // Waits up to 30 s for the client; a timeout is not checked separately.
            client.waitForFinished(30000);
            const QString errors = QString::fromLocal8Bit(client.readAllStandardError());
            if (exitCode)
                *exitCode = client.exitCode();
            if (client.exitCode() == 3) {  // not on the bus yet
                wmtest::Pause(500ms, "the program registers with the accessibility bus");
                continue;
            }
            EXPECT_EQ(client.exitCode(), 0) << errors.toStdString();
            const QList<QByteArray> lines = client.readAllStandardOutput().split('\n');
            for (const QByteArray& line : lines) {
                if (!line.trimmed().isEmpty())
                    objects << QJsonDocument::fromJson(line).object();
            }
            return objects;
        }
        // Reached only when every attempt ended with code 3.
        ADD_FAILURE() << "the start menu never showed on the accessibility bus";
        return objects;
    }

private:
    QProcess bus_, launcher_;
    QString address_;
    QProcessEnvironment env_;
};

TEST_F(AtSpiStartMenu, AScreenReaderReadsEveryButtonAndLinkByName)
{
    const QList<QJsonObject> objects = read(QStringLiteral("Wordmere"));
    ASSERT_FALSE(objects.isEmpty());
    // The first object is the window itself.
    EXPECT_EQ(objects.first().value(QStringLiteral("role")).toString(), QStringLiteral("frame"));

    QStringList acting;
    QStringList faults;
    for (const QJsonObject& o : objects) {
        const QString role = o.value(QStringLiteral("role")).toString();
        const QString name = o.value(QStringLiteral("name")).toString();
        const bool focusable = o.value(QStringLiteral("focusable")).toBool();
        // A picture that is showing should not appear in the tree.
        if (role == QLatin1String("image") && o.value(QStringLiteral("showing")).toBool())
            faults << QStringLiteral("a picture in the tree: ") + name;
        if (!focusable)
            continue;
        // A focusable object needs a name and a real role; filler and unknown are reported.
        if (name.trimmed().isEmpty() || role == QLatin1String("filler") || role == QLatin1String("unknown"))
            faults << QStringLiteral("%1 \"%2\"").arg(role, name);
        // Kept in bus order as "role:name", for example "push button:Menu".
        acting << role + u':' + name;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    const QStringList expected{
        "push button:Menu",
        "link:Hide Me",
        "push button:Minimize to tray",
        "push button:News Reader, Podcast Player, Video Lessons, VOA Special English",
        "push button:Multilingual Translator, (57 Languages)",
        "push button:Multilingual Dictionary",
        "push button:TTS (Text to Speech), (Pronunciation)",
        "push button:Multilingual Word Game (TOEFL, GRE, GMAT, ESL, SAT, UDS, KPDS)",
        "push button:FlashCards (Match, Listen, Write), (TOEFL, GRE, GMAT, ESL, SAT, UDS, KPDS)",
        "link:How to use / Help",
        "push button:Close",
        "link:Exit to Windows",
    };
    EXPECT_EQ(acting, expected);

    // The buttons' balloon tips describe them.
    for (const QJsonObject& o : objects) {
        // Only the translator button is checked, and it must offer a Press action.
        if (o.value(QStringLiteral("name")).toString() == QLatin1String("Multilingual Translator, (57 Languages)")) {
            EXPECT_TRUE(o.value(QStringLiteral("actions")).toVariant().toStringList().contains(QStringLiteral("Press")))
                << "a press action";
        }
    }
}

TEST_F(AtSpiStartMenu, PressingAButtonOverTheBusOpensItsWindow)
{
    int code = -1;
    // The output is not used here; only the client's exit code after the press is checked.
    read(QStringLiteral("Wordmere"), QStringLiteral("Multilingual Dictionary"), &code);
    EXPECT_EQ(code, 0);
    // The dictionary window must appear within 10 s, then the start menu must stop being viewable
    // within 5 s.
    EXPECT_TRUE(wmtest::WaitFor([] { return wmtest::Viewable(QStringLiteral("Dictionary / Sozluk")); }, 10s))
        << "the pop-up dictionary shows";
    EXPECT_TRUE(wmtest::WaitFor([] { return !wmtest::Viewable(QStringLiteral("Wordmere")); }, 5s))
        << "the start menu steps aside";
}

}  // namespace
