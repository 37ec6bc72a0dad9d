#include "core/IniFile.h"

#include "core/AtomicWrite.h"
#include "core/IniDocument.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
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

// How long a write waits for another program's turn with the file. Every
// writer holds the lock for one small write, so a lock held longer than this
// is one that will not be let go (a process stopped, or someone else's).
constexpr int kLockWaitMs = 3000;
constexpr int kLockPollMs = 10;

// Holds an exclusive flock on a small lock file beside the settings file.
// The lock file is the user's alone (0600): nobody else can open it to hold
// the lock, and a lock that is not let go within kLockWaitMs fails the write
// instead of stopping the program.
class FileLock {
public:
    explicit FileLock(const QString& lockPath)
    {
        const QByteArray native = QFile::encodeName(lockPath);
        fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) {
            error_ = FileErrorText(errno);
            return;
        }
        // One made by an earlier version may be readable by others.
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
            ::fchmod(fd_, 0600);
        for (int waited = 0;; waited += kLockPollMs) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
                return;
            if (errno != EWOULDBLOCK && errno != EINTR) {
                error_ = FileErrorText(errno);
                break;
            }
            if (waited >= kLockWaitMs) {
                error_ = QStringLiteral("another program has held %1 for %2 seconds").arg(lockPath).arg(kLockWaitMs / 1000);
                break;
            }
            ::usleep(kLockPollMs * 1000);
        }
        ::close(fd_);
        fd_ = -1;
    }
    ~FileLock()
    {
        if (fd_ >= 0)
            ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }
    const QString& error() const { return error_; }

private:
    int fd_ = -1;
    QString error_;
};

// Whether an existing file may be replaced: a regular file with write
// permission. A file made read-only stays as it is, also for root, whom the
// system would let write it.
bool replaceable(const QString& path)
{
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.isSymLink() ? info.symLinkTarget() : path);
    struct stat st {};
    if (::stat(target.constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0 && ::access(target.constData(), W_OK) == 0;
}

}  // namespace

QString ReadIniFile(const QString& path, const QString& section, const QString& key, const QString& defaultValue)
{
    return FindIniFile(path, section, key).value_or(defaultValue);
}

std::optional<QString> FindIniFile(const QString& path, const QString& section, const QString& key)
{
    return IniDocument::parse(readAll(path)).value(section, key);
}

bool WriteIniFile(const QString& path, const QString& section, const QString& key, const QString& value, QString* error)
{
    const auto failed = [&](const QString& why) {
        if (error)
            *error = why;
        std::fprintf(stderr, "%s: %s was not saved: %s\n", program_invocation_short_name, qPrintable(path), qPrintable(why));
        return false;
    };
    FileLock lock(path + QStringLiteral(".lock"));
    if (!lock.held())
        return failed(lock.error());
    if (!replaceable(path))
        return failed(QStringLiteral("the file is read-only"));
    IniDocument doc = IniDocument::parse(readAll(path));
    doc.setValue(section, key, value);
    // The temporary has one fixed name, used only under the lock: one left
    // behind by a writer that was killed is never read, and the next write
    // replaces it.
    AtomicFile file(path, AtomicFile::Temporary::Fixed);
    if (!file.open() || !file.write(doc.serialize()) || !file.commit())
        return failed(file.errorString());
    return true;
}

}  // namespace wm
