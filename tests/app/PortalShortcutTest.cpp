// The running program where Ctrl+C+C cannot be seen (a Wayland session
// without the event devices): the notice reaches the desktop's notification
// service when there is no tray (this X server has none), and a shortcut
// bound through the desktop portal's global shortcuts shows the pick menu.
// A private session bus (the test runs under dbus-run-session) holds mocks
// of both services, which log the calls they get.
#include "HotkeyRoadFixture.h"
#include "app/DesktopHotkeyPlatform.h"
#include "app/Notifier.h"
#include "platform/session/SessionProbe.h"
#include "platform/session/SessionReport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Each dbusmock service is run as `python3 -m dbusmock`.
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");

// A dbusmock service on the session bus, logging its calls; ended with the test.
class Mock {
public:
    // The arguments are: --template with the file, -l with the log path, and -p with the
    // parameters only when they are non-empty.
    Mock(const QString& templateFile, const QString& log, const QString& parameters = QString())
    {
        QStringList args{QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                         templateFile,         QStringLiteral("-l"),       log};
        if (!parameters.isEmpty())
            args << QStringLiteral("-p") << parameters;
        // The mock's standard error goes straight to the test's own output.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(kPython, args);
    }
    // The mock is asked to stop first. If it has not finished after 3 s it is killed, then waited
    // for up to another 3 s.
    ~Mock()
    {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    // Polls the session bus for up to 15 s until `name` is registered.
    bool waitForName(const QString& name)
    {
        return wmtest::WaitFor([&] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value(); },
                               15s);
    }

private:
    QProcess process_;
};

// Gives "" when the file cannot be opened, so a check made before the mock has logged anything
// sees an empty log.
QString ReadLog(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Builds the report for a GNOME Wayland session with an X server and an event-device reader whose
// detail is "no readable device". `portal` decides whether the desktop portal is reported as
// available.
wm::session::SessionReport WaylandWithoutKeys(bool portal)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    wm::session::SessionProbes probes;
    probes.xServer = true;
    probes.waylandConnected = true;
    probes.evdevReader = true;
    probes.evdev.detail = QStringLiteral("no readable device");
    probes.helper = QStringLiteral("/opt/wm/wordmere-input-helper");
    probes.desktopPortal = portal;
    return wm::session::BuildSessionReport(wm::session::SessionEnvironment::From(environment), probes);
}

// Builds the report for a plain X11 session in which the portal is reported available.
wm::session::SessionReport X11Session()
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
    wm::session::SessionProbes probes;
    probes.xServer = true;
    probes.desktopPortal = true;
    return wm::session::BuildSessionReport(wm::session::SessionEnvironment::From(environment), probes);
}

class PortalShortcut : public HotkeyRoadFixture {
protected:
    PortalShortcut() : HotkeyRoadFixture(QPoint(5, 5)) {}

    // The program is not started here. start() does that later, once the mocks a case needs are on
    // the bus.
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "runs on a private session bus (dbus-run-session)";
        ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "this X server must have no tray";
        ASSERT_TRUE(logFolder.isValid());
    }
    void TearDown() override
    {
        // The program exists only if start() got as far as the fixture's own SetUp. A test that
        // never called start() skips the fixture's teardown.
        if (program)
            HotkeyRoadFixture::TearDown();
        // The mocks end after the program, and the startup session goes back to a default report
        // so it does not carry into the next test.
        portalMock.reset();
        notificationsMock.reset();
        wm::session::SetStartupSession(wm::session::SessionReport());
    }

    // The mocks the case asks for, then the program in this session.
    void start(const wm::session::SessionReport& session, bool notifications, const QString& portal = QString())
    {
        // Each mock must own its bus name before the session is set and the program starts, so the
        // program finds both services at start.
        if (notifications) {
            notificationsMock = std::make_unique<Mock>(QStringLiteral("notification_daemon"), notificationLog());
            ASSERT_TRUE(notificationsMock->waitForName(kNotifications));
        }
        // A null string means no portal mock. "{}" is a non-null string, so it starts the mock
        // with those parameters.
        if (!portal.isNull()) {
            portalMock = std::make_unique<Mock>(QStringLiteral(WM_PORTAL_TEMPLATE), portalLog(), portal);
            ASSERT_TRUE(portalMock->waitForName(kPortal));
        }
        wm::session::SetStartupSession(session);
        HotkeyRoadFixture::SetUp();
    }
    // The mocks and their logs stay as they are, so a second start sees what the first one bound.
    void restartProgram()
    {
        HotkeyRoadFixture::TearDown();
        HotkeyRoadFixture::SetUp();
    }

    QString notificationLog() const { return logFolder.filePath(QStringLiteral("notifications.log")); }
    QString portalLog() const { return logFolder.filePath(QStringLiteral("portal.log")); }
    // The notification that arrives within `within`, "" if none.
    QString notified(std::chrono::milliseconds within = 15s)
    {
        // Returns the first logged line containing " Notify ", or "" when none appears within
        // `within`.
        QString line;
        wmtest::WaitFor(
            [&] {
                for (const QString& l : ReadLog(notificationLog()).split(u'\n')) {
                    if (l.contains(QLatin1String(" Notify "))) {
                        line = l;
                        return true;
                    }
                }
                return false;
            },
            within);
        return line;
    }
    void press(const QString& id)
    {
        // Calls the mock's Activate method with the shortcut id, the way the portal fires a bound
        // shortcut. A D-Bus error fails the test.
        QDBusInterface mock(kPortal, QStringLiteral("/org/freedesktop/portal/desktop"),
                            QStringLiteral("org.freedesktop.DBus.Mock"));
        const QDBusMessage reply = mock.call(QStringLiteral("Activate"), id);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }

    QTemporaryDir logFolder;
    std::unique_ptr<Mock> notificationsMock, portalMock;
};

TEST_F(PortalShortcut, WithoutATrayTheNoticeReachesTheNotificationService)
{
    start(WaylandWithoutKeys(false), true);
    const QString line = notified();
    ASSERT_FALSE(line.isEmpty()) << ReadLog(notificationLog()).toStdString();
    // app_name, replaces_id, app_icon, summary, body
    EXPECT_TRUE(line.contains(QLatin1String("Notify \"Wordmere\" 0 \"wordmere\" \"Wordmere\" "))) << line.toStdString();
    EXPECT_TRUE(line.contains(QLatin1String("Wordmere cannot see Ctrl+C+C in this GNOME Wayland session. Let "
                                            "wordmere-input-helper read keyboards")))
        << line.toStdString();
    // Waiting a further second without a second Notify line shows the notice is sent once per
    // start.
    pump(1s);
    EXPECT_EQ(ReadLog(notificationLog()).count(QLatin1String(" Notify ")), 1) << "one notice a start";
}

TEST_F(PortalShortcut, TheBoundShortcutShowsThePickMenuForTheCopiedText)
{
    start(WaylandWithoutKeys(true), true, QStringLiteral("{}"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return ReadLog(portalLog()).contains(QLatin1String("BindShortcuts")); }, 15s))
        << ReadLog(portalLog()).toStdString();
    // Takes the text after the first "BindShortcuts" in the log, up to the end of that line.
    const QString bind = ReadLog(portalLog()).section(QStringLiteral("BindShortcuts"), 1).section(u'\n', 0, 0);
    EXPECT_TRUE(bind.contains(QLatin1String("gesture"))) << bind.toStdString();
    EXPECT_TRUE(bind.contains(QLatin1String("CTRL+ALT+c"))) << bind.toStdString();
    // The notice names the keys the desktop bound.
    const QString line = notified();
    EXPECT_TRUE(line.contains(QLatin1String("After copying, press Ctrl+Alt+C"))) << line.toStdString();

    copyToClipboard(QStringLiteral("lighthouse"));
    // Activating "gesture" must show the pick menu for the clipboard text.
    press(QStringLiteral("gesture"));
    waitForPickMenu();
    EXPECT_EQ(form1->txt(), QStringLiteral("lighthouse"));
}

TEST_F(PortalShortcut, AShortcutBoundAtAnEarlierStartIsTakenUpWithoutTheDialog)
{
    start(WaylandWithoutKeys(true), true, QStringLiteral("{}"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return ReadLog(portalLog()).contains(QLatin1String("BindShortcuts")); }, 15s));
    // The shortcut is bound at the first start, then the program is started again over the same
    // portal mock.
    restartProgram();
    // Each start lists the shortcuts, so two ListShortcuts calls mean both starts have asked. A
    // single BindShortcuts in the log means the second start reused the binding.
    ASSERT_TRUE(wmtest::WaitFor([&] { return ReadLog(portalLog()).count(QLatin1String("ListShortcuts")) == 2; }, 15s));
    pump(1s);
    EXPECT_EQ(ReadLog(portalLog()).count(QLatin1String("BindShortcuts")), 1) << ReadLog(portalLog()).toStdString();
    copyToClipboard(QStringLiteral("harbour"));
    press(QStringLiteral("gesture"));
    waitForPickMenu();
}

TEST_F(PortalShortcut, ADeclinedShortcutLeavesTheUsualNoticeAndNoShortcut)
{
    start(WaylandWithoutKeys(true), true, QStringLiteral("{\"answer\": 1}"));
    const QString line = notified();
    // The notice keeps the usual text asking the user to bind a shortcut, with no key combination
    // named. Activating "gesture" shows no menu within 2 s.
    EXPECT_TRUE(line.contains(QLatin1String("bind a desktop shortcut to"))) << line.toStdString();
    EXPECT_FALSE(line.contains(QLatin1String("After copying"))) << line.toStdString();
    copyToClipboard(QStringLiteral("harbour"));
    press(QStringLiteral("gesture"));
    waitForPickMenu(false);
}

TEST_F(PortalShortcut, AnX11SessionAsksThePortalNothingAndTellsNothing)
{
    start(X11Session(), true, QStringLiteral("{}"));
    // The wait is the notice delay, converted to milliseconds, plus 2 s of margin. After it, the
    // portal log holds no CreateSession and no notification was logged.
    pump(std::chrono::milliseconds(wm::DesktopHotkeyPlatform::kNoticeDelay) + 2s);
    EXPECT_FALSE(ReadLog(portalLog()).contains(QLatin1String("CreateSession"))) << ReadLog(portalLog()).toStdString();
    EXPECT_TRUE(notified(0ms).isEmpty());
}

TEST_F(PortalShortcut, WithNeitherTrayNorServiceAMessageGoesToStandardError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stderr"));
    // File descriptor 2 is saved, and stderr is pointed at a file. This test never calls start(),
    // so there is neither a tray nor a notification service.
    const int saved = dup(2);
    FILE* file = std::freopen(path.toLocal8Bit().constData(), "w", stderr);
    ASSERT_NE(file, nullptr);
    wm::Notify(QStringLiteral("Wordmere"), QStringLiteral("The pick menu could not be started."), true);
    // The flush writes the message into the file before dup2 gives stderr back its saved
    // descriptor, which is then closed.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    // The expected line is "wordmere: " followed by the title, ": " and the body.
    EXPECT_TRUE(ReadLog(path).contains(QLatin1String("wordmere: Wordmere: The pick menu could not be started.")))
        << ReadLog(path).toStdString();
}

}  // namespace
