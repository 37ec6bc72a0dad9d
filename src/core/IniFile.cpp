#include "core/IniFile.h"

#include "core/IniDocument.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wm {

namespace {

// The file's bytes; nothing when it is missing, unreadable or not a regular
// file (a folder or a pipe in its place must not stop or hang the program).
QByteArray readAll(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Holds an exclusive flock on a small lock file beside the settings file.
class FileLock {
public:
    explicit FileLock(const QString& lockPath)
    {
        const QByteArray native = QFile::encodeName(lockPath);
        fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0)
            return;
        int rc;
        do {
            rc = ::flock(fd_, LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock()
    {
        if (fd_ >= 0)
            ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The file a write goes to: the target of a symbolic link, so that a linked
// settings file stays linked.
QString writeTarget(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

// Whether an existing file may be replaced: a regular file with write
// permission. A file made read-only stays as it is, also for root, whom the
// system would let write it.
bool replaceable(const QByteArray& target, mode_t* mode)
{
    struct stat st {};
    if (::stat(target.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || ::access(target.constData(), W_OK) != 0)
        return false;
    *mode = st.st_mode & 07777;
    return true;
}

bool writeWhole(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// Replaces the file through a temporary beside it and a rename, so a reader
// sees the old file or the new one, never a part of one. The temporary has
// one fixed name, used only under the settings lock: one left behind by a
// writer that was killed is never read, and the next write replaces it.
bool replaceFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(writeTarget(path));
    mode_t mode = 0666;
    const bool existed = ::access(target.constData(), F_OK) == 0;
    if (!replaceable(target, &mode))
        return false;
    const QByteArray temp = target + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return false;
    bool ok = writeWhole(fd, bytes);
    if (ok && existed)
        ok = ::fchmod(fd, mode) == 0;  // the file keeps its permissions
    ok = ::fdatasync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temp.constData(), target.constData()) == 0;
    if (!ok)
        ::unlink(temp.constData());
    return ok;
}

}  // namespace

QString ReadIniFile(const QString& path, const QString& section, const QString& key, const QString& defaultValue)
{
    const IniDocument doc = IniDocument::parse(readAll(path));
    return doc.value(section, key).value_or(defaultValue);
}

bool WriteIniFile(const QString& path, const QString& section, const QString& key, const QString& value)
{
    FileLock lock(path + QStringLiteral(".lock"));
    if (!lock.held())
        return false;
    IniDocument doc = IniDocument::parse(readAll(path));
    doc.setValue(section, key, value);
    return replaceFile(path, doc.serialize());
}

}  // namespace wm
