// How the program picks its colour scheme: the override, the settings
// portal's preference (read over D-Bus from a mock portal on a bus of the
// test's own), the palette; and what applying the dark scheme changes.
#include "ui/ColourScheme.h"
#include "TestSupport.h"
#include "ui/Colour.h"
#include "ui/ColourSchemePortal.h"
#include "ui/WebEngineStart.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;
using wm::ColourScheme;

// The palette fallback must read kDarkWindow as dark and kLightWindow as light, as the cases below
// expect.
const QColor kLightWindow(239, 239, 239);
const QColor kDarkWindow(48, 48, 48);

// Each case traces the precedence. An override wins whatever the portal says. Without one, portal
// value 1 means dark and 2 means light. Value 0, an undefined value such as 7, or no portal at all
// fall back to the palette's window colour.
TEST(ColourScheme, TheOverrideThenThePortalThenThePalette)
{
    const struct {
        std::optional<ColourScheme> override;
        std::optional<quint32> portal;
        QColor window;
        ColourScheme expected;
        const char* why;
    } cases[] = {
        {ColourScheme::Dark, 2u, kLightWindow, ColourScheme::Dark, "the override first"},
        {ColourScheme::Light, 1u, kDarkWindow, ColourScheme::Light, "the override first"},
        {std::nullopt, 1u, kLightWindow, ColourScheme::Dark, "the portal prefers dark"},
        {std::nullopt, 2u, kDarkWindow, ColourScheme::Light, "the portal prefers light"},
        {std::nullopt, 0u, kDarkWindow, ColourScheme::Dark, "no preference: the palette"},
        {std::nullopt, 0u, kLightWindow, ColourScheme::Light, "no preference: the palette"},
        {std::nullopt, 7u, kDarkWindow, ColourScheme::Dark, "a value the portal does not define: the palette"},
        {std::nullopt, std::nullopt, kDarkWindow, ColourScheme::Dark, "no portal: the palette"},
        {std::nullopt, std::nullopt, kLightWindow, ColourScheme::Light, "no portal: the palette"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wm::DecideColourScheme(c.override, c.portal, c.window), c.expected) << c.why;
}

// The override ignores surrounding whitespace and case, so " Dark\n" gives Dark and "LIGHT" gives
// Light. An empty text, an unknown word or a number gives no override.
TEST(ColourScheme, TheOverrideNamesDarkOrLight)
{
    EXPECT_EQ(wm::ColourSchemeOverride("dark"), ColourScheme::Dark);
    EXPECT_EQ(wm::ColourSchemeOverride(" Dark\n"), ColourScheme::Dark);
    EXPECT_EQ(wm::ColourSchemeOverride("LIGHT"), ColourScheme::Light);
    EXPECT_EQ(wm::ColourSchemeOverride(""), std::nullopt);
    EXPECT_EQ(wm::ColourSchemeOverride("blue"), std::nullopt);
    EXPECT_EQ(wm::ColourSchemeOverride("1"), std::nullopt);
}

// WithPagesColourScheme adds preferredColorScheme=0 for dark and 1 for light. After other flags it
// follows a space; with --blink-settings present it joins the last one after a comma. A
// preferredColorScheme already there is kept, even when it disagrees with `dark`.
TEST(ColourScheme, ThePagesPreferTheScheme)
{
    const struct {
        const char* flags;
        bool dark;
        const char* expected;
    } cases[] = {
        {"", true, "--blink-settings=preferredColorScheme=0"},
        {"", false, "--blink-settings=preferredColorScheme=1"},
        {"--disable-gpu", true, "--disable-gpu --blink-settings=preferredColorScheme=0"},
        // Chromium counts the last --blink-settings: ours joins it.
        {"--blink-settings=a=1 --x --blink-settings=b=2", true,
         "--blink-settings=a=1 --x --blink-settings=b=2,preferredColorScheme=0"},
        // A scheme the user asked for stays.
        {"--blink-settings=preferredColorScheme=1", true, "--blink-settings=preferredColorScheme=1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wm::WithPagesColourScheme(c.flags, c.dark), QByteArray(c.expected)) << c.flags;
}

// --- the settings portal ---------------------------------------------------

// A session bus of the test's own with a mock portal (python3-dbusmock)
// whose Settings methods each case gives.
class PortalTest : public testing::Test {
protected:
    // Each step asserts before the next uses its result: write the config, start dbus-daemon, read
    // its address, then connect.
    void SetUp() override
    {
        // A bus that starts no services of the machine's (a real portal).
        ASSERT_TRUE(tempFolder.isValid());
        QFile config(tempFolder.filePath(QStringLiteral("bus.conf")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        // The bus listens on a socket in the temporary folder and authenticates with EXTERNAL. Its
        // policy lets any client send to and own any name, so the mock can claim the portal's
        // name.
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:dir=" +
                     tempFolder.path().toUtf8() +
                     "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                     "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                     "<allow own=\"*\"/></policy></busconfig>\n");
        config.close();
        busDaemon.setProgram(QStringLiteral("dbus-daemon"));
        // --print-address=1 writes the bus address to standard output, which is read as one line
        // below. --nofork keeps the daemon the QProcess's own process, so TearDown can stop it.
        busDaemon.setArguments({QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                                QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        busDaemon.setStandardErrorFile(QProcess::nullDevice());
        busDaemon.start();
        ASSERT_TRUE(busDaemon.waitForStarted(5000));
        ASSERT_TRUE(wmtest::WaitFor([&] { return busDaemon.canReadLine(); }, 10s)) << "the bus gave no address";
        busAddress = QString::fromUtf8(busDaemon.readLine()).trimmed();
        // The connection is named "portal-test" so TearDown can disconnect it by that name. The
        // same connection is the bus handed to ReadPortalColourScheme.
        portalBus =
            std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(busAddress, QStringLiteral("portal-test")));
        ASSERT_TRUE(portalBus->isConnected());
    }

    // The connection object is dropped before its name is disconnected, and the mock is stopped
    // before the bus. Each process gets terminate and, if it has not ended after 3 s, kill.
    void TearDown() override
    {
        portalBus.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("portal-test"));
        for (QProcess* process : {&portalMock, &busDaemon}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(3000)) {
                    process->kill();
                    process->waitForFinished(3000);
                }
            }
        }
    }

    // Starts the mock portal with the given methods: name and Python code
    // (dbusmock's AddMethod: `args` holds the call's arguments, `ret` is the
    // answer).
    void startPortal(const QList<QPair<QString, QString>>& methods)
    {
        // The mock inherits this environment with DBUS_SESSION_BUS_ADDRESS set to the test's bus,
        // so dbusmock claims the portal name there and not on the desktop's session bus.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        portalMock.setProcessEnvironment(environment);
        // Debian's Python, which has python3-dbusmock.
        portalMock.setProgram(QStringLiteral("/usr/bin/python3"));
        // dbusmock takes the bus name, the object path and the main interface, here the portal's
        // Settings interface.
        portalMock.setArguments({QStringLiteral("-m"), QStringLiteral("dbusmock"), kService, kPath, kSettings});
        portalMock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        portalMock.start();
        ASSERT_TRUE(portalMock.waitForStarted(5000));
        // AddMethod calls are sent only once the portal name is owned, since before that they
        // would reach no service.
        ASSERT_TRUE(wmtest::WaitFor([&] { return portalBus->interface()->isServiceRegistered(kService).value(); }, 20s))
            << "the mock portal did not start";
        for (const auto& [name, code] : methods) {
            QDBusMessage add = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Mock"),
                                                              QStringLiteral("AddMethod"));
            // The AddMethod arguments are the interface, the method name, the in-signature "ss"
            // (namespace and key), the out-signature "v" (one variant) and the Python body.
            add << kSettings << name << QStringLiteral("ss") << QStringLiteral("v") << code;
            const QDBusMessage reply = portalBus->call(add);
            ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        }
    }

    const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
    const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
    const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");

    QTemporaryDir tempFolder;
    QProcess busDaemon;
    QProcess portalMock;
    QString busAddress;
    std::unique_ptr<QDBusConnection> portalBus;
};

// The answer for the appearance's color-scheme, a NotFound error for any
// other setting. `variants`: how deep the number is wrapped.
QString answer(int value, int variants)
{
    // Any arguments other than the appearance namespace and the color-scheme key raise NotFound.
    // variant_level sets how deep the UInt32 is wrapped: answer(1, 2) gives a variant holding a
    // variant holding 1, as Read answers.
    return QStringLiteral("if list(args) != ['org.freedesktop.appearance', 'color-scheme']:\n"
                          "    raise dbus.exceptions.DBusException('no such setting', "
                          "name='org.freedesktop.portal.Error.NotFound')\n"
                          "ret = dbus.UInt32(%1, variant_level=%2)")
        .arg(value)
        .arg(variants);
}

TEST_F(PortalTest, ReadOneGivesThePreference)
{
    // Each value needs a fresh mock. The loop waits until the old name is released, or the next
    // startPortal would find it still registered and add methods to the dying process.
    for (int value : {0, 1, 2}) {
        SCOPED_TRACE(value);
        startPortal({{QStringLiteral("ReadOne"), answer(value, 1)}});
        EXPECT_EQ(wm::ReadPortalColourScheme(*portalBus), quint32(value));
        portalMock.terminate();
        portalMock.waitForFinished(3000);
        ASSERT_TRUE(wmtest::WaitFor([&] { return !portalBus->interface()->isServiceRegistered(kService).value(); }, 10s));
    }
}

TEST_F(PortalTest, AnOlderPortalAnswersRead)
{
    // Read wraps the value twice; such a portal has no ReadOne.
    startPortal({{QStringLiteral("Read"), answer(1, 2)}});
    EXPECT_EQ(wm::ReadPortalColourScheme(*portalBus), 1u);
}

TEST_F(PortalTest, APortalWithoutTheSettingGivesNothing)
{
    // ReadOne raises NotFound while Read would answer 1. The expected nullopt shows that NotFound
    // from ReadOne is the final answer and not a cue to try Read.
    startPortal({{QStringLiteral("ReadOne"), QStringLiteral("raise dbus.exceptions.DBusException('no such setting', "
                                                            "name='org.freedesktop.portal.Error.NotFound')")},
                 {QStringLiteral("Read"), answer(1, 2)}});
    EXPECT_EQ(wm::ReadPortalColourScheme(*portalBus), std::nullopt) << "only a missing ReadOne is asked again with Read";
}

TEST_F(PortalTest, AnAnswerThatIsNoNumberGivesNothing)
{
    // A string in a variant is not an unsigned number, so the answer is dropped.
    startPortal({{QStringLiteral("ReadOne"), QStringLiteral("ret = dbus.String('dark', variant_level=1)")}});
    EXPECT_EQ(wm::ReadPortalColourScheme(*portalBus), std::nullopt);
}

TEST_F(PortalTest, NoPortalGivesNothing)
{
    // With no mock started, nobody owns the portal name on the test bus. The second call uses a
    // connection by a name that was never connected.
    EXPECT_EQ(wm::ReadPortalColourScheme(*portalBus), std::nullopt);
    EXPECT_EQ(wm::ReadPortalColourScheme(QDBusConnection(QStringLiteral("never-connected"))), std::nullopt);
}

// --- applying it -------------------------------------------------------------

TEST(ColourScheme, TheDarkSchemeTurnsTheWindowsAndThePagesDark)
{
    // ApplyColourScheme changes the application palette and the environment variable, both shared
    // by the whole process. They are saved here and restored at the end so later tests start from
    // the same state.
    const QPalette before = QApplication::palette();
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    QPalette light = before;
    light.setColor(QPalette::Window, kLightWindow);
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    QApplication::setPalette(light);

    wm::ApplyColourScheme(ColourScheme::Dark);
    EXPECT_TRUE(wm::DarkColours());
    // On Qt's 0 to 255 lightness scale, the window must drop below 40, the base below 20, and the
    // text rise above 230.
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 40);
    EXPECT_LT(QApplication::palette().color(QPalette::Base).lightness(), 20);
    EXPECT_GT(QApplication::palette().color(QPalette::Text).lightness(), 230);
    EXPECT_LT(wm::ResolveColour(wm::kWhite).lightness(), 20) << "a designed white shows black";
    EXPECT_TRUE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("preferredColorScheme=0"));

    // A desktop palette that is dark already is kept as it is.
    QPalette dark = before;
    dark.setColor(QPalette::Window, kDarkWindow);
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    QApplication::setPalette(dark);
    // The flags are reset before each apply so the check reads only what that apply added.
    // WithPagesColourScheme keeps an existing preferredColorScheme, so a leftover 0 would hide the
    // light scheme's 1.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    wm::ApplyColourScheme(ColourScheme::Dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), kDarkWindow);
    EXPECT_EQ(QApplication::palette().color(QPalette::Text), QColor(220, 220, 220));

    // The light scheme leaves the designed colours and the palette alone.
    QApplication::setPalette(light);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    wm::ApplyColourScheme(ColourScheme::Light);
    EXPECT_FALSE(wm::DarkColours());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), kLightWindow);
    EXPECT_EQ(wm::ResolveColour(wm::kWhite), QColor(Qt::white));
    EXPECT_TRUE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("preferredColorScheme=1"));

    QApplication::setPalette(before);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

}  // namespace
