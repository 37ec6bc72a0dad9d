#include "core/IniFile.h"

#include "core/IniDocument.h"

#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace wm {

namespace {

QByteArray readAll(const QString& path)
{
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
    QSaveFile out(path);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = doc.serialize();
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

}  // namespace wm
