// The shared whole-or-nothing writer: what it replaces, what it refuses,
// and the move that never leaves a file in neither place.
#include "core/AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    // "(missing)" stands in when the file cannot be opened, so a missing file never matches empty
    // content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    // lstat reports a symbolic link itself rather than its target; the mode is 0 when the path
    // does not exist.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

TEST(AtomicWrite, ReplacesAPlainFileKeepingItsPermissionsAndALinkStaysALink)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.txt"));
    ASSERT_TRUE(wm::WriteFileAtomically(file, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    ASSERT_TRUE(wm::WriteFileAtomically(file, "new"));
    EXPECT_EQ(Read(file), "new");
    // The permission bits set before the second write survive the replacement.
    EXPECT_EQ(ModeOf(file) & 07777, mode_t(0640));

    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(file, link));
    // Writing through the link replaces the target's content while the link stays a link.
    ASSERT_TRUE(wm::WriteFileAtomically(link, "through the link"));
    EXPECT_TRUE(S_ISLNK(ModeOf(link)));
    EXPECT_EQ(Read(file), "through the link");
    // Only the file and the link remain, so no temporary is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2) << "no temporary left";
}

TEST(AtomicWrite, WriteAtOverwritesInPlaceAndLaterWritesStillAppend)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("voice.wav"));
    wm::AtomicFile file(path);
    // Before open() there is nothing to write into, so writeAt returns false.
    EXPECT_FALSE(file.writeAt(0, "early")) << "nothing to write into before open()";
    wm::AtomicFile wave(path);
    ASSERT_TRUE(wave.open());
    ASSERT_TRUE(wave.write("RIFF----WAVE"));
    // The four bytes at offset 4 replace "----", and the next write still appends "data" after the
    // first 12 bytes.
    ASSERT_TRUE(wave.writeAt(4, "1234"));
    ASSERT_TRUE(wave.write("data"));
    // Six bytes from offset 12 cover "data" and two more, so the file grows from 16 to 18 bytes.
    ASSERT_TRUE(wave.writeAt(12, QByteArray(6, 'x')));  // runs past the end: the file grows
    ASSERT_TRUE(wave.commit());
    EXPECT_EQ(Read(path), "RIFF1234WAVExxxxxx");
}

TEST(AtomicWrite, NeverReplacesWhatIsNotAPlainFile)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    // A FIFO and a folder are both refused with the same message, and their mode stays unchanged.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& target : {pipe, folder}) {
        SCOPED_TRACE(target.toStdString());
        const mode_t before = ModeOf(target);
        QString error;
        EXPECT_FALSE(wm::WriteFileAtomically(target, "bytes", &error));
        EXPECT_TRUE(error.contains(QStringLiteral("not a plain file"))) << error.toStdString();
        EXPECT_EQ(ModeOf(target), before);
    }
    // Only the pipe and the folder are in the directory, so no temporary was left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).size(), 2);
}

TEST(AtomicWrite, AMoveNeverReplacesAndKeepsTheFileOnEveryPath)
{
    // The second folder on another file system when there is one (/dev/shm
    // is a tmpfs): the move is then a copy, flushed, renamed, and only then
    // is the old file removed.
    QTemporaryDir from;
    // When /dev/shm cannot take the folder, isValid is false and the loop skips it.
    QTemporaryDir shm(QStringLiteral("/dev/shm/wordmere-move-XXXXXX"));
    QTemporaryDir same;
    for (const QTemporaryDir* to : {&same, &shm}) {
        if (!to->isValid())
            continue;
        SCOPED_TRACE(to->path().toStdString());
        const QString source = from.filePath(QStringLiteral("words.sqlite"));
        const QString target = to->filePath(QStringLiteral("deeper-words.sqlite"));
        QByteArray content(200000, 'w');
        ASSERT_TRUE(wm::WriteFileAtomically(source, content));
        ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0600), 0);

        // With the target already present the move is refused and both files keep their content.
        ASSERT_TRUE(wm::WriteFileAtomically(target, "already there"));
        QString error;
        EXPECT_FALSE(wm::MoveFileOnce(source, target, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Read(target), "already there");
        EXPECT_EQ(Read(source), content);

        ASSERT_TRUE(QFile::remove(target));
        EXPECT_TRUE(wm::MoveFileOnce(source, target, &error)) << error.toStdString();
        EXPECT_EQ(Read(target), content);
        // The 0600 mode travels with the file, and the source is gone afterwards.
        EXPECT_EQ(ModeOf(target) & 07777, mode_t(0600));
        EXPECT_FALSE(QFileInfo::exists(source));
        EXPECT_EQ(QDir(to->path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary left";
    }
}

}  // namespace
