// The clipboard read through data control in a real compositor: headless
// sway (it refuses to run as root, so under root it runs as "nobody"), a
// native Wayland window holding the focus, wl-copy owning the selection.
#include "platform/wayland/DataControlClipboard.h"
#include "TestSupport.h"
#include "platform/wayland/WaylandGlobals.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using wm::wayland::DataControlClipboard;

const QString kWindowId = QStringLiteral("wordmere-test-wayland-window");

class HeadlessSway : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"sway", "swaymsg", "wl-copy"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(runtime.isValid());
        uid_t uid = ::getuid();
        gid_t gid = ::getgid();
        if (uid == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            ASSERT_NE(nobody, nullptr) << "no unprivileged user to run sway as";
            uid = nobody->pw_uid;
            gid = nobody->pw_gid;
            ASSERT_EQ(::chown(QFile::encodeName(runtime.path()).constData(), uid, gid), 0);
        }
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
        const QString config = runtime.filePath(QStringLiteral("config"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("xwayland disable\n");
        file.close();
        ::chmod(QFile::encodeName(config).constData(), 0644);

        QProcessEnvironment env;
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("HOME"), runtime.path());
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        sway.setProcessEnvironment(env);
        sway.setProcessChannelMode(QProcess::MergedChannels);
        if (uid != ::getuid()) {
            // The child gives up root before it runs sway, so this process
            // holds sway's own pid and can end it.
            sway.setChildProcessModifier([uid, gid] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(127);
            });
        }
        sway.start(QStringLiteral("sway"), {QStringLiteral("-c"), config});
        ASSERT_TRUE(sway.waitForStarted());
        ASSERT_TRUE(wmtest::WaitFor([&] { return !socket().isEmpty() && !ipcSocket().isEmpty(); }, 10s))
            << "sway did not start:\n"
            << sway.readAll().toStdString();
    }
    void TearDown() override
    {
        for (QProcess* p : {&copier, &window, &sway}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // The compositor's socket and its IPC socket, by their full paths.
    QString socket() const
    {
        const QStringList names = QDir(runtime.path()).entryList({QStringLiteral("wayland-*")}, QDir::System);
        for (const QString& name : names)
            if (!name.endsWith(QLatin1String(".lock")))
                return runtime.filePath(name);
        return QString();
    }
    QString ipcSocket() const
    {
        const QStringList names = QDir(runtime.path()).entryList({QStringLiteral("sway-ipc.*")}, QDir::System);
        return names.isEmpty() ? QString() : runtime.filePath(names.first());
    }

    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket());
        env.insert(QStringLiteral("SWAYSOCK"), ipcSocket());
        env.remove(QStringLiteral("DISPLAY"));
        return env;
    }

    // The application id of the view that has the focus ("" for none).
    QString focused()
    {
        QProcess msg;
        msg.start(QStringLiteral("swaymsg"),
                  {QStringLiteral("-s"), ipcSocket(), QStringLiteral("-t"), QStringLiteral("get_tree")});
        if (!msg.waitForFinished(5000))
            return QString();
        std::function<QString(const QJsonObject&)> find = [&](const QJsonObject& node) -> QString {
            if (node.value(QStringLiteral("focused")).toBool())
                return node.value(QStringLiteral("app_id")).toString();
            for (const char* children : {"nodes", "floating_nodes"})
                for (const QJsonValue& child : node.value(QLatin1String(children)).toArray()) {
                    const QString id = find(child.toObject());
                    if (!id.isEmpty())
                        return id;
                }
            return QString();
        };
        return find(QJsonDocument::fromJson(msg.readAllStandardOutput()).object());
    }

    void showFocusedWindow()
    {
        QProcessEnvironment env = clientEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        window.setProcessEnvironment(env);
        window.setProcessChannelMode(QProcess::ForwardedChannels);
        window.start(wmtest::ProgramPath(kWindowId), {});
        ASSERT_TRUE(window.waitForStarted());
        ASSERT_TRUE(wmtest::WaitFor([&] { return focused() == kWindowId; }, 10s)) << "focused: " << focused().toStdString();
    }

    // wl-copy owns the selection with `text` (as `type`) until the next copy.
    void copy(const QByteArray& text, const QString& type = QString())
    {
        if (copier.state() != QProcess::NotRunning) {
            copier.kill();
            copier.waitForFinished(5000);
        }
        copier.setProcessEnvironment(clientEnvironment());
        QStringList args{QStringLiteral("--foreground")};
        if (!type.isEmpty())
            args << QStringLiteral("--type") << type;
        copier.start(QStringLiteral("wl-copy"), args);
        ASSERT_TRUE(copier.waitForStarted());
        copier.write(text);
        copier.closeWriteChannel();
    }

    QTemporaryDir runtime;
    QProcess sway, window, copier;
};

TEST_F(HeadlessSway, TheClipboardIsReadWhileAnotherProgramHasTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(showFocusedWindow());
    const QByteArray display = socket().toLocal8Bit();

    const wm::wayland::WaylandGlobals globals = wm::wayland::ProbeWaylandGlobals(display.constData());
    ASSERT_TRUE(globals.connected);
    ASSERT_EQ(DataControlClipboard::Choose(globals), DataControlClipboard::Protocol::Wlr)
        << "sway 1.7 offers the wlr protocol only";

    DataControlClipboard clipboard(DataControlClipboard::Protocol::Wlr, display);
    EXPECT_EQ(clipboard.Name(), QStringLiteral("zwlr_data_control_manager_v1"));
    EXPECT_EQ(clipboard.Text(), QString());
    EXPECT_EQ(clipboard.LastError(), QStringLiteral("the clipboard is empty"));

    const QString word = QStringLiteral("deniz kabuğu");
    copy(word.toUtf8());
    QString text;
    EXPECT_TRUE(wmtest::WaitFor([&] { return (text = clipboard.Text()) == word; }, 5s))
        << text.toStdString() << " / " << clipboard.LastError().toStdString();
    EXPECT_EQ(focused(), kWindowId) << "the read took no focus";

    // A new copy replaces the old one; a picture is no text.
    copy("second");
    EXPECT_TRUE(wmtest::WaitFor([&] { return clipboard.Text() == QLatin1String("second"); }, 5s));
    copy(QByteArray("\x89PNG\r\n", 6), QStringLiteral("image/png"));
    EXPECT_TRUE(wmtest::WaitFor(
        [&] { return clipboard.Text().isEmpty() && clipboard.LastError() == QLatin1String("the clipboard holds no text"); },
        5s))
        << clipboard.LastError().toStdString();

    // The protocol the compositor lacks, and a compositor that is gone.
    DataControlClipboard ext(DataControlClipboard::Protocol::Ext, display);
    EXPECT_EQ(ext.Text(), QString());
    EXPECT_EQ(ext.LastError(), QStringLiteral("the compositor does not offer ext_data_control_manager_v1"));
    DataControlClipboard nowhere(DataControlClipboard::Protocol::Wlr,
                                 runtime.filePath(QStringLiteral("none")).toLocal8Bit());
    EXPECT_EQ(nowhere.Text(), QString());
    EXPECT_EQ(nowhere.LastError(), QStringLiteral("no Wayland connection"));
}

TEST_F(HeadlessSway, AnOwnerThatNeverAnswersCostsTheTimeLimitOnly)
{
    // A stopped wl-copy holds the selection but writes nothing.
    copy("held");
    const QByteArray display = socket().toLocal8Bit();
    DataControlClipboard clipboard(DataControlClipboard::Protocol::Wlr, display, 300);
    ASSERT_TRUE(wmtest::WaitFor([&] { return clipboard.Text() == QLatin1String("held"); }, 5s));
    ::kill(pid_t(copier.processId()), SIGSTOP);
    EXPECT_EQ(clipboard.Text(), QString());
    EXPECT_TRUE(clipboard.LastError().contains(QLatin1String("did not answer within 300 ms")))
        << clipboard.LastError().toStdString();
    ::kill(pid_t(copier.processId()), SIGCONT);
}

TEST_F(HeadlessSway, TheSessionReportNamesTheDataControlBackend)
{
    QProcess monitor;
    QProcessEnvironment env = clientEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("sway"));
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    monitor.setProcessEnvironment(env);
    monitor.start(wmtest::ProgramPath(QStringLiteral("wordmere-input-monitor")), {QStringLiteral("--session")});
    ASSERT_TRUE(monitor.waitForFinished(20000));
    EXPECT_EQ(monitor.exitCode(), 0);
    const QString report = QString::fromUtf8(monitor.readAllStandardOutput());
    for (const QString& line : {QStringLiteral("XDG_CURRENT_DESKTOP=sway"), QStringLiteral("SWAYSOCK=") + ipcSocket(),
                                QStringLiteral("clipboard: in use zwlr_data_control_manager_v1 on Wordmere's own "
                                               "Wayland connection | not available: ext-data-control-v1 (the "
                                               "compositor does not offer it)")})
        EXPECT_TRUE(report.contains(line)) << line.toStdString() << "\n" << report.toStdString();
}

}  // namespace
