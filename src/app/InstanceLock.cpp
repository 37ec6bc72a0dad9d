/*
 * Finds a folder for the lock, opens a lock file there and tries to take it with a non-blocking
 * flock. The runtime folder is tried first, then a private folder in the temporary folder, then a
 * fresh folder made by mkdtemp. The folder is held as a descriptor, so the file is made with
 * openat in the very folder that passed the checks. The file's descriptor stays open for the
 * object's life, so the lock lasts exactly as long as the object.
 */
#include "app/InstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wm {

namespace {

// The folder at `path` opened without following a link, when it is the
// effective user's and, with `privateOnly`, nobody else's (0700); else -1.
int openOwnFolder(const QByteArray& path, bool privateOnly)
{
    // O_NOFOLLOW makes a final link fail to open, and the checks below run on this descriptor, so
    // the folder checked is the folder used.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    // The mask keeps the permission, setuid, setgid and sticky bits: 0700 passes the private test,
    // while 0755 or 01700 fail it.
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (privateOnly && (st.st_mode & 07777) != 0700)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

InstanceLock::InstanceLock(const QString& programFolder)
{
    QString folder;
    int dir = -1;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/')) {
        dir = openOwnFolder(runtime, false);
        folder = QFile::decodeName(runtime);
    }
    if (dir < 0) {
        folder = QDir::tempPath() + QStringLiteral("/wordmere-%1").arg(::geteuid());
        const QByteArray native = QFile::encodeName(folder);
        ::mkdir(native.constData(), 0700);  // an existing one is examined below
        dir = openOwnFolder(native, true);
        if (dir < 0) {
            QByteArray fresh = native + "-XXXXXX";
            if (::mkdtemp(fresh.data())) {
                ownFolder_ = QFile::decodeName(fresh);
                dir = openOwnFolder(fresh, true);
            }
            std::fprintf(stderr,
                         "%s: %s is not a private folder of this user (another owner, other permissions or a "
                         "link), so it is not used; %s\n",
                         program_invocation_short_name, native.constData(),
                         dir >= 0 ? qPrintable(QStringLiteral("this copy's lock is in %1, where a second start "
                                                              "will not find it")
                                                   .arg(ownFolder_))
                                  : "this copy runs without a lock");
            folder = ownFolder_;
        }
    }
    // With no usable folder the copy counts as the only one, and path_ stays empty.
    if (dir < 0) {
        acquired_ = true;
        return;
    }
    // The 40-digit SHA-1 hex is cut to its first 16 digits, giving a name of the form
    // "wordmere-<16 hex digits>.lock".
    const QByteArray hash = QCryptographicHash::hash(programFolder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QByteArray name = "wordmere-" + hash + ".lock";
    fd_ = ::openat(dir, name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    ::close(dir);
    if (fd_ < 0) {
        acquired_ = true;
        return;
    }
    path_ = folder + u'/' + QString::fromLatin1(name);
    // Only EWOULDBLOCK, another process holding the lock, gives false; any other flock error also
    // counts as acquired.
    acquired_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Only a run that made its own folder removes its lock file and that folder; a file in a
    // shared folder stays.
    if (!ownFolder_.isEmpty()) {
        ::unlink(QFile::encodeName(path_).constData());
        ::rmdir(QFile::encodeName(ownFolder_).constData());
    }
}

}  // namespace wm
