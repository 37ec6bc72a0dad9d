// The settings' lock: a file nobody else may open, and a lock held by
// another process (someone else's, or a program that stopped) fails the
// write after a bounded wait instead of stopping the program.
#include "core/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(IniLock, AHolderThatNeverLetsGoFailsTheWriteInsteadOfHangingIt)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("dicini.ini"));
    ASSERT_TRUE(wm::WriteIniFile(file, "ayarlar", "fromlng", "1"));
    const QByteArray before = Read(file);

    // Another process holds the lock through a descriptor opened for
    // reading only, as anyone who may read the lock file could.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = ::open(QFile::encodeName(file + QStringLiteral(".lock")).constData(), O_RDONLY);
        const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');

    QString error;
    EXPECT_FALSE(wm::WriteIniFile(file, "ayarlar", "tolng", "2", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("another program has held"))) << error.toStdString();
    EXPECT_EQ(Read(file), before);

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(wm::WriteIniFile(file, "ayarlar", "tolng", "2")) << "the lock ends with its holder";
    EXPECT_EQ(wm::ReadIniFile(file, "ayarlar", "tolng", "missing"), QStringLiteral("2"));
}

TEST(IniLock, TheLockFileIsTheUsersAlone)
{
    const mode_t oldMask = ::umask(022);
    QTemporaryDir folder;
    struct Case {
        const char* name;
        int existingMode;  // -1: no lock file yet
    };
    for (const Case c : {Case{"made by a write", -1}, Case{"left readable by an earlier version", 0644},
                         Case{"left writable by all", 0666}}) {
        SCOPED_TRACE(c.name);
        const QString file = folder.filePath(QString::fromLatin1(c.name).replace(u' ', u'-') + QStringLiteral(".ini"));
        const QString lock = file + QStringLiteral(".lock");
        if (c.existingMode >= 0) {
            QFile made(lock);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            made.close();
            ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), mode_t(c.existingMode)), 0);
        }
        ASSERT_TRUE(wm::WriteIniFile(file, "ayarlar", "fromlng", "1"));
        EXPECT_EQ(ModeOf(lock), mode_t(0600));
    }
    ::umask(oldMask);
}

}  // namespace
