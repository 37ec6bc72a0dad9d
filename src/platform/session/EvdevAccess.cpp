/*
 * Decides how evdev input can be read. Direct when any event node in the folder opens for reading.
 * Through the helper when it is a regular file of the input group with the setgid and execute
 * bits. Otherwise not at all. detail holds the node or helper path on success, or a reason
 * otherwise.
 */
#include "platform/session/EvdevAccess.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wm::session {

EvdevAccess ProbeEvdevAccess(const QString& deviceFolder, const QString& helper, gid_t inputGroup)
{
    EvdevAccess access;
    // QDir::System is needed for device nodes to be listed; sorting by name makes the first
    // openable node win in order.
    const QStringList devices =
        QDir(deviceFolder).entryList({QStringLiteral("event*")}, QDir::System | QDir::Files, QDir::Name);
    for (const QString& name : devices) {
        const QString path = deviceFolder + u'/' + name;
        // Opened, not only checked: a device's permissions may be right and
        // an access control list or a security module still refuse it.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            access.way = EvdevAccess::Way::Direct;
            access.detail = path;
            return access;
        }
    }
    struct stat info {};
    if (::stat(QFile::encodeName(helper).constData(), &info) == 0) {
        const bool setgid = (info.st_mode & S_ISGID) && (info.st_mode & S_IXGRP) && (info.st_mode & S_IXUSR);
        // gid_t(-1) stands for no input group and makes this check fail.
        if (inputGroup != gid_t(-1) && info.st_gid == inputGroup && setgid && S_ISREG(info.st_mode)) {
            access.way = EvdevAccess::Way::Helper;
            access.detail = helper;
            return access;
        }
        // The helper exists but cannot grant the group, so way is left as constructed and the
        // reason names the helper.
        access.detail = QStringLiteral("%1 is not installed with group input and the setgid bit").arg(helper);
        return access;
    }
    access.detail = devices.isEmpty() ? QStringLiteral("no event devices in %1 and no %2").arg(deviceFolder, helper)
                                      : QStringLiteral("the event devices in %1 are not readable by this user "
                                                       "(group input) and %2 is missing")
                                            .arg(deviceFolder, helper);
    return access;
}

EvdevAccess ProbeEvdevAccess(const QString& helper)
{
    const struct group* input = ::getgrnam("input");
    // When no group named input exists, -1 is passed on.
    return ProbeEvdevAccess(QStringLiteral("/dev/input"), helper, input ? input->gr_gid : gid_t(-1));
}

}  // namespace wm::session
