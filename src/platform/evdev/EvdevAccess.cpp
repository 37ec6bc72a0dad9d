/*
 * Decides how this program can read the keyboard. It first opens each event node in the folder
 * read-only and classifies it, and stops at the first keyboard it can read (Direct). Failing that,
 * it checks that the helper file belongs to the group input, is setgid and can be run by others
 * (Helper). Otherwise it returns None, with a reason that tells an empty folder, nodes it could
 * not open and the lack of a keyboard apart, and with a fix that depends on whether the helper
 * file exists.
 */
#include "platform/evdev/EvdevAccess.h"

#include "platform/evdev/DeviceClass.h"
#include "platform/evdev/DeviceFolderWatch.h"
#include "platform/session/HelperCommand.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wm::evdev {

namespace {

constexpr const char* kInputGroup = "input";

}  // namespace

QString DefaultHelperPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/wordmere-input-helper");
}

QString HelperEnableCommand(const QString& helper)
{
    return session::HelperEnableCommand(helper);
}

EvdevAccess ProbeEvdevAccess(const QString& folder, const QString& helper)
{
    EvdevAccess access;
    const QStringList nodes = EventNodes(folder);
    int readable = 0;
    for (const QString& path : nodes) {
        // O_NONBLOCK keeps the open from waiting on the device; the node is only classified and
        // then closed.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        // readable counts the nodes that opened, so the report can tell nodes locked to the group
        // apart from nodes that simply hold no keyboard.
        ++readable;
        const bool keyboard = ClassifyDevice(fd).keyboard;
        ::close(fd);
        if (keyboard) {
            access.mode = EvdevAccess::Mode::Direct;
            access.reason = QStringLiteral("%1 is a keyboard this user can read").arg(path);
            return access;
        }
    }

    struct stat info {};
    const group* input = getgrnam(kInputGroup);
    // Every condition must hold: the helper can be stat'ed, the group input exists, the file's
    // group is that group, the setgid bit is set, and others may execute it. If the group lookup
    // fails, the Helper mode is never chosen.
    if (::stat(QFile::encodeName(helper).constData(), &info) == 0 && input && info.st_gid == input->gr_gid &&
        (info.st_mode & S_ISGID) && (info.st_mode & S_IXOTH)) {
        access.mode = EvdevAccess::Mode::Helper;
        access.reason = QStringLiteral("%1 is installed with the group input").arg(helper);
        return access;
    }

    // The reasons are checked in order: an empty folder comes first, then nodes none of which
    // could be opened, then nodes that opened but include no keyboard.
    if (nodes.isEmpty())
        access.reason = QStringLiteral("%1 holds no input devices").arg(folder);
    else if (readable == 0)
        access.reason = QStringLiteral("the input devices in %1 can be read only by the group input").arg(folder);
    else
        access.reason = QStringLiteral("no keyboard among the input devices this user can read in %1").arg(folder);
    // When the helper file is present, the fix is the command that enables it; when it is absent,
    // the fix says to install it.
    if (QFile::exists(helper))
        access.fix = QStringLiteral("let the input helper read the keyboards: %1").arg(HelperEnableCommand(helper));
    else
        access.fix = QStringLiteral("install wordmere-input-helper next to wordmere and give it the group input");
    return access;
}

bool IsWaylandSession()
{
    // Either condition alone is enough.
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

}  // namespace wm::evdev
