/*
 * Carries out the whole-or-nothing writes declared beside it. An AtomicFile is used in order:
 * open, then write or writeAt any number of times, then commit or commitNew; discard, also run by
 * the destructor, closes and removes an uncommitted temporary at any point. The first failing step
 * sets failed_ and keeps its reason in error_, and every later write and the final commit then
 * fail too, so callers can chain calls with && and check once. WriteFileAtomically is that chain
 * for one buffer, and MoveFileOnce falls back on an AtomicFile with commitNew when a rename cannot
 * cross file systems.
 */
#include "core/AtomicWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wm {

namespace {

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// A temporary name no other writer uses at the same time.
QByteArray uniqueSuffix()
{
    // 62 letters; sizeof minus one keeps the terminating NUL out of the draw. A target notes.txt
    // gets a temporary such as notes.txt.tmp- followed by six of them.
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(".tmp-");
    for (int i = 0; i < 6; ++i)
        suffix += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return suffix;
}

}  // namespace

// Common errno values in plain words; any other value falls back to the C library's strerror text,
// decoded from the local encoding.
QString FileErrorText(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    case EFBIG:
        return QStringLiteral("the file is larger than may be written there");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission denied");
    case EROFS:
        return QStringLiteral("the disk is read-only");
    case ENOENT:
        return QStringLiteral("the folder does not exist");
    case EIO:
        return QStringLiteral("the disk reported an error");
    case EEXIST:
        return QStringLiteral("a file of that name exists already");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// The link is resolved once, here, so a later commit replaces the file it points to and the link
// itself stays in place.
AtomicFile::AtomicFile(const QString& path, Temporary temporary) : temporary_(temporary)
{
    const QFileInfo info(path);
    target_ = info.isSymLink() ? info.symLinkTarget() : path;
}

AtomicFile::~AtomicFile()
{
    discard();
}

// Only the first failure's reason is kept; returning false lets callers write return fail(e) or ok
// = fail(e).
bool AtomicFile::fail(int error)
{
    failed_ = true;
    if (error_.isEmpty())
        error_ = FileErrorText(error);
    return false;
}

bool AtomicFile::open()
{
    // A second open drops the previous temporary and clears any earlier failure and its reason.
    discard();
    failed_ = false;
    error_.clear();
    const QByteArray target = nativePath(target_);
    // Only a plain file is replaced: a device, a pipe or a folder of that
    // name is not the program's to swap for a file.
    struct stat there {};
    // A missing target makes stat fail and passes this check; only an existing target that is not
    // a regular file stops here.
    if (::stat(target.constData(), &there) == 0 && !S_ISREG(there.st_mode)) {
        failed_ = true;
        error_ = QStringLiteral("%1 is not a plain file").arg(target_);
        return false;
    }
    // O_EXCL with O_NOFOLLOW means open never reuses an existing file or follows a link lying at
    // the temporary name.
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
    if (temporary_ == Temporary::Fixed) {
        temporaryPath_ = target + ".tmp";
        ::unlink(temporaryPath_.constData());  // left by a writer that was killed
        fd_ = ::open(temporaryPath_.constData(), kFlags, 0666);
    } else {
        // Up to 100 random names are tried; only a clash (EEXIST) is retried, and any other error
        // stops the loop at once.
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            temporaryPath_ = target + uniqueSuffix();
            fd_ = ::open(temporaryPath_.constData(), kFlags, 0666);
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
    }
    if (fd_ < 0) {
        // errno is copied before anything else runs and could change it.
        const int error = errno;
        temporaryPath_.clear();
        return fail(error);
    }
    return true;
}

bool AtomicFile::write(QByteArrayView bytes)
{
    return writeAll(bytes, std::nullopt);
}

bool AtomicFile::writeAt(qint64 offset, QByteArrayView bytes)
{
    return writeAll(bytes, offset);
}

bool AtomicFile::writeAll(QByteArrayView bytes, std::optional<qint64> offset)
{
    // Writing with no open file, or after a failure, fails with EBADF; a reason already recorded
    // stays as it was.
    if (fd_ < 0 || failed_)
        return fail(EBADF);
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // Loops until every byte is written: a short write resumes at p, an interrupted call is
        // repeated, and a call that writes nothing counts as a full disk. With an offset, pwrite
        // is used and the offset moves on by each chunk; otherwise write appends at the file
        // position.
        const ssize_t n = offset ? ::pwrite(fd_, p, std::size_t(left), off_t(*offset)) : ::write(fd_, p, std::size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        if (n == 0)
            return fail(ENOSPC);
        p += n;
        left -= n;
        if (offset)
            *offset += n;
    }
    return true;
}

bool AtomicFile::finish(bool replace)
{
    // Any earlier failure ends here: the temporary is removed and the target is left alone.
    if (fd_ < 0 || failed_) {
        if (fd_ < 0 && !failed_)
            fail(EBADF);
        discard();
        return false;
    }
    const QByteArray target = nativePath(target_);
    struct stat old {};
    bool ok = true;
    // Replacing an existing plain file first copies its permission bits, setuid and sticky bits
    // included, onto the temporary.
    if (replace && ::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd_, old.st_mode & 07777) != 0)
        ok = fail(errno);  // the file keeps its permissions
    // The data is flushed before the name changes, so the target name is only ever moved onto data
    // that reached the disk.
    if (ok && ::fsync(fd_) != 0)
        ok = fail(errno);
    // fd_ goes to -1 before close so the discard below does not close the descriptor a second
    // time.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && ok)
        ok = fail(errno);
    if (ok && replace && ::rename(temporaryPath_.constData(), target.constData()) != 0)
        ok = fail(errno);
    if (ok && !replace) {
        // A hard link never replaces; a file system without them gets a
        // rename after a last look.
        if (::link(temporaryPath_.constData(), target.constData()) == 0) {
            ::unlink(temporaryPath_.constData());
        } else if (errno == EEXIST) {
            ok = fail(EEXIST);
        } else {
            struct stat there {};
            if (::lstat(target.constData(), &there) == 0)
                ok = fail(EEXIST);
            else if (::rename(temporaryPath_.constData(), target.constData()) != 0)
                ok = fail(errno);
        }
    }
    // After a commit the temporary name no longer holds the data, so it is cleared and discard
    // only closes; after a failure discard removes the temporary.
    if (ok)
        temporaryPath_.clear();
    discard();
    return ok;
}

bool AtomicFile::commit()
{
    return finish(true);
}

bool AtomicFile::commitNew()
{
    return finish(false);
}

void AtomicFile::discard()
{
    // Both are reset, so repeated calls, and the destructor after a commit, do nothing more.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporaryPath_.isEmpty()) {
        ::unlink(temporaryPath_.constData());
        temporaryPath_.clear();
    }
}

bool WriteFileAtomically(const QString& path, QByteArrayView bytes, QString* error)
{
    AtomicFile file(path);
    // Stops at the first step that fails; the AtomicFile's destructor then removes the temporary.
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

bool MoveFileOnce(const QString& from, const QString& to, QString* error)
{
    const auto failed = [error](int e) {
        if (error)
            *error = FileErrorText(e);
        return false;
    };
    const QByteArray source = nativePath(from);
    const QByteArray target = nativePath(to);
    struct stat there {};
    // Any existing entry at `to`, even a dangling link, ends the move before anything changes.
    if (::lstat(target.constData(), &there) == 0)
        return failed(EEXIST);
    // RENAME_NOREPLACE has the kernel refuse if `to` appeared since the look above.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL is taken as the file system not supporting the flag; a second look then guards the
    // plain rename.
    if (errno == EINVAL && ::lstat(target.constData(), &there) != 0) {
        // A file system that cannot refuse to replace: the look above has to do.
        if (::rename(source.constData(), target.constData()) == 0)
            return true;
    }
    // Only a cross-device error goes on to the copy; any other ends the move with its reason.
    if (errno != EXDEV)
        return failed(errno);

    // Another file system: a whole copy first, the old file goes last.
    const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failed(errno);
    struct stat info {};
    ::fstat(in, &info);
    // A Unique temporary in `to`'s folder, committed with commitNew so a file that appeared at
    // `to` meanwhile is not replaced.
    AtomicFile copy(to);
    bool ok = copy.open();
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            ::close(in);
            copy.discard();
            return failed(e);
        }
        if (n == 0)
            break;
        ok = copy.write(QByteArrayView(buffer, n));
    }
    ::close(in);
    // The source's permissions go onto the copy only once it is in place, and the source is
    // removed last, so the file is never in neither place.
    if (!ok || !copy.commitNew()) {
        if (error)
            *error = copy.errorString();
        return false;
    }
    ::chmod(target.constData(), info.st_mode & 07777);
    ::unlink(source.constData());
    return true;
}

}  // namespace wm
