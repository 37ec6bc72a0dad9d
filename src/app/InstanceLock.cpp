#include "app/InstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace wm {

QString InstanceLock::LockPathFor(const QString& programFolder)
{
    QString base = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (base.isEmpty() || !QDir(base).exists()) {
        base = QDir::tempPath() + QStringLiteral("/wordmere-%1").arg(::getuid());
        QDir().mkpath(base);
        QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (QFileInfo(base).ownerId() != ::getuid())
            return QString();  // somebody else's folder: no lock there
    }
    const QByteArray hash = QCryptographicHash::hash(programFolder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return base + QStringLiteral("/wordmere-") + QString::fromLatin1(hash) + QStringLiteral(".lock");
}

InstanceLock::InstanceLock(const QString& programFolder) : path_(LockPathFor(programFolder))
{
    if (path_.isEmpty()) {
        acquired_ = true;
        return;
    }
    fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        acquired_ = true;
        return;
    }
    acquired_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

}  // namespace wm
