/*
 * Runs a private headless sway compositor for tests, in a temporary runtime folder that is also
 * its HOME. Start checks that the tools are installed, writes a configuration, and starts sway
 * with a minimal environment, as nobody when the test runs as root. It then waits until the
 * Wayland socket, the IPC socket and, with XWayland, the display file appear in that folder.
 * Socket, IpcSocket and XDisplay look in the folder on every call, so they stay empty until sway
 * has made these files; ClientEnvironment, Focused and Msg are built on them. The destructor kills
 * sway if it is still running.
 */
#include "HeadlessSway.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wmtest {

using namespace std::chrono_literals;

HeadlessSway::~HeadlessSway()
{
    if (sway_.state() != QProcess::NotRunning) {
        sway_.kill();
        sway_.waitForFinished(5000);
    }
}

QString HeadlessSway::Start(bool xwayland)
{
    // An empty result means success; any other text says why sway cannot be used, for the caller
    // to report or skip on.
    for (const char* tool : {"sway", "swaymsg", "wl-copy"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
    if (xwayland && QStandardPaths::findExecutable(QStringLiteral("Xwayland")).isEmpty())
        return QStringLiteral("Xwayland is not installed");
    if (!runtime_.isValid())
        return QStringLiteral("no temporary folder");
    uid_t uid = ::getuid();
    gid_t gid = ::getgid();
    const QByteArray folder = QFile::encodeName(runtime_.path());
    // As root, sway runs as nobody, so nobody must own the runtime folder before sway starts.
    if (uid == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            return QStringLiteral("no unprivileged user to run sway as");
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
        if (::chown(folder.constData(), uid, gid) != 0)
            return QStringLiteral("cannot hand the runtime folder to nobody");
    }
    ::chmod(folder.constData(), 0700);
    const QString config = runtime_.filePath(QStringLiteral("config"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write sway's configuration");
    // With XWayland, sway's first client writes the display it was given.
    file.write(xwayland ? QByteArray("xwayland force\nexec sh -c 'echo $DISPLAY > ") +
                              QFile::encodeName(runtime_.filePath(QStringLiteral("display"))) + "'\n"
                        : QByteArray("xwayland disable\n"));
    file.close();
    ::chmod(QFile::encodeName(config).constData(), 0644);

    // The environment starts empty, so none of the test's own display variables reach sway.
    QProcessEnvironment env;
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    env.insert(QStringLiteral("HOME"), runtime_.path());
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    // The headless backend, the pixman software renderer and no input devices let sway run without
    // any display, GPU or input hardware.
    env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    sway_.setProcessEnvironment(env);
    sway_.setProcessChannelMode(QProcess::MergedChannels);
    if (uid != ::getuid()) {
        // The child gives up root before it runs sway, so this process holds
        // sway's own pid and can end it.
        sway_.setChildProcessModifier([uid, gid] {
            // Supplementary groups and the group go while the process is still root, because once
            // setuid has run they can no longer change. Exiting with 127 on any failure keeps sway
            // from running as root.
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(127);
        });
    }
    sway_.start(QStringLiteral("sway"), {QStringLiteral("-c"), config});
    if (!sway_.waitForStarted())
        return QStringLiteral("sway did not start");
    // Waits at most 15 s for all the files that Start needs.
    const bool up =
        WaitFor([&] { return !Socket().isEmpty() && !IpcSocket().isEmpty() && (!xwayland || !XDisplay().isEmpty()); }, 15s);
    // Because the channels are merged, readAll gives sway's stdout and stderr together.
    if (!up)
        return QStringLiteral("sway did not come up:\n") + QString::fromLocal8Bit(sway_.readAll());
    return QString();
}

QString HeadlessSway::Socket() const
{
    // QDir::System is needed because sockets are not regular files. The ".lock" file beside the
    // socket is skipped.
    const QStringList names = QDir(runtime_.path()).entryList({QStringLiteral("wayland-*")}, QDir::System);
    for (const QString& name : names)
        if (!name.endsWith(QLatin1String(".lock")))
            return runtime_.filePath(name);
    return QString();
}

QString HeadlessSway::IpcSocket() const
{
    const QStringList names = QDir(runtime_.path()).entryList({QStringLiteral("sway-ipc.*")}, QDir::System);
    return names.isEmpty() ? QString() : runtime_.filePath(names.first());
}

QString HeadlessSway::XDisplay() const
{
    QFile file(runtime_.filePath(QStringLiteral("display")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Drops the newline that echo wrote, so ":1\n" becomes ":1".
    return QString::fromLocal8Bit(file.readAll()).trimmed();
}

bool HeadlessSway::AdmitThisUserToXWayland() const
{
    // If this process is not root, sway runs as the same user, which XWayland already admits.
    if (::getuid() != 0)
        return true;
    // xhost run as sway's user adds root to XWayland's access list.
    const passwd* root = ::getpwuid(0);
    QProcess xhost;
    QProcessEnvironment env = ClientEnvironment();
    env.insert(QStringLiteral("DISPLAY"), XDisplay());
    xhost.setProcessEnvironment(env);
    xhost.start(QStringLiteral("runuser"),
                {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), QStringLiteral("xhost"),
                 QStringLiteral("+si:localuser:") + QString::fromLocal8Bit(root ? root->pw_name : "root")});
    return xhost.waitForFinished(10000) && xhost.exitCode() == 0;
}

QProcessEnvironment HeadlessSway::ClientEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), Socket());
    env.insert(QStringLiteral("SWAYSOCK"), IpcSocket());
    // DISPLAY is removed, so clients use Wayland unless a test sets DISPLAY itself, for example to
    // XDisplay().
    env.remove(QStringLiteral("DISPLAY"));
    return env;
}

QString HeadlessSway::Focused() const
{
    QProcess msg;
    msg.start(QStringLiteral("swaymsg"),
              {QStringLiteral("-s"), IpcSocket(), QStringLiteral("-t"), QStringLiteral("get_tree")});
    // A swaymsg that does not finish within 5 s gives an empty result.
    if (!msg.waitForFinished(5000))
        return QString();
    // Searches the tree depth first, over tiled and then floating children, and gives the focused
    // node's app_id, or its name when app_id is empty. Invalid JSON gives an empty object, and so
    // an empty result.
    std::function<QString(const QJsonObject&)> find = [&](const QJsonObject& node) -> QString {
        if (node.value(QStringLiteral("focused")).toBool()) {
            const QString id = node.value(QStringLiteral("app_id")).toString();
            return id.isEmpty() ? node.value(QStringLiteral("name")).toString() : id;
        }
        for (const char* children : {"nodes", "floating_nodes"})
            for (const auto& child : node.value(QLatin1String(children)).toArray()) {
                QString id = find(child.toObject());
                if (!id.isEmpty())
                    return id;
            }
        return QString();
    };
    return find(QJsonDocument::fromJson(msg.readAllStandardOutput()).object());
}

bool HeadlessSway::Msg(const QStringList& command) const
{
    QProcess msg;
    msg.start(QStringLiteral("swaymsg"), QStringList{QStringLiteral("-s"), IpcSocket()} + command);
    // Success needs swaymsg to finish within 5 s with exit code 0.
    return msg.waitForFinished(5000) && msg.exitCode() == 0;
}

}  // namespace wmtest
