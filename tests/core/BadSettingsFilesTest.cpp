// Settings files the program did not write as it writes them: every read
// gives the stored value or the default, a write goes in where the file can
// take one, and a file that is read-only or not a file stays as it is.
#include "TestSupport.h"
#include "core/IniFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each kind is one way the settings file can be broken.
enum class Kind { Junk, NoSections, LongLine, Folder, DanglingLink, ReadOnly };

struct BadFile {
    const char* name;
    Kind kind;
    const char* fromlng;  // what "fromlng" in "ayarlar" reads as, with default "D"
    bool writable;        // whether a write goes in
};

// SetUp builds the file for the case and keeps its bytes, so a refused write can be checked as
// leaving it byte for byte.
class BadSettingsFiles : public testing::TestWithParam<BadFile> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        switch (GetParam().kind) {
        case Kind::Junk: {
            QByteArray junk;
            // 4096 bytes that cycle through byte values surround a valid section; fromlng still
            // reads 3.
            for (int i = 0; i < 4096; ++i)
                junk += char((i * 7919) % 256);
            put(junk + "\n[ayarlar]\nfromlng=3\n" + junk);
            break;
        }
        case Kind::NoSections:
            // Keys before any section header belong to no section, so fromlng reads as the default
            // "D".
            put("fromlng=3\ntolng=1\njust text\n");
            break;
        case Kind::LongLine:
            // Two 10 MB lines surround the section, the second starting with ten '=' signs; the
            // section in between still reads 3.
            put(QByteArray(qsizetype{10} * 1024 * 1024, 'x') + "\n[ayarlar]\nfromlng=3\n" + QByteArray(10, '=') +
                QByteArray(qsizetype{10} * 1024 * 1024, 'y'));
            break;
        case Kind::Folder:
            // A folder with the file's name: reads give defaults and writes are refused.
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dicini.ini")));
            break;
        case Kind::DanglingLink:
            // The link points to a file that does not exist; a write creates that target through
            // the link.
            ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/elsewhere.ini"), path()));
            break;
        case Kind::ReadOnly:
            put("[ayarlar]\nfromlng=3\n");
            ASSERT_TRUE(
                QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
            break;
        }
        // For the folder and the dangling link this is empty, since bytes() returns empty when the
        // file cannot be opened.
        before = bytes();
    }
    // Gives the owner write permission back after each case.
    void TearDown() override { QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner); }

    QString path() const { return dir.path() + QStringLiteral("/dicini.ini"); }
    void put(const QByteArray& content)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray bytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QByteArray before;
};

TEST_P(BadSettingsFiles, ReadsGiveStoredOrDefaultAndWritesGoWhereTheyCan)
{
    const BadFile& c = GetParam();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(wm::ReadIniFile(path(), "ayarlar", "fromlng", "D"), QString::fromLatin1(c.fromlng));
    // A section absent from the file gives the default.
    EXPECT_EQ(wm::ReadIniFile(path(), "BalloonMessage", "speak", "0"), QStringLiteral("0"));
    EXPECT_EQ(wm::ReadIniFile(path(), "ayarlar", "missing", "D"), QStringLiteral("D"));

    EXPECT_EQ(wm::WriteIniFile(path(), "BalloonMessage", "speak", "1"), c.writable);
    if (c.writable) {
        EXPECT_EQ(wm::ReadIniFile(path(), "BalloonMessage", "speak", "0"), QStringLiteral("1"));
        EXPECT_EQ(wm::ReadIniFile(path(), "ayarlar", "fromlng", "D"), QString::fromLatin1(c.fromlng))
            << "what was there stays";
    } else {
        EXPECT_EQ(wm::ReadIniFile(path(), "BalloonMessage", "speak", "0"), QStringLiteral("0"));
        EXPECT_EQ(bytes(), before) << "the file is left untouched";
    }
    // Five reads and a write; a 10 MB file takes a fraction of a second for
    // each (the bound leaves room for a build with sanitizers).
    EXPECT_LT(clock.elapsed(), 30000);
    // No ".tmp" file is left beside the settings file, whether the write succeeded or was refused.
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".tmp")));

    if (c.kind == Kind::Folder) {
        EXPECT_TRUE(QFileInfo(path()).isDir());
    }
    if (c.kind == Kind::ReadOnly) {
        EXPECT_FALSE(QFileInfo(path()).permissions() & QFileDevice::WriteOwner);
    }
    if (c.kind == Kind::DanglingLink) {
        EXPECT_TRUE(QFileInfo(path()).isSymLink()) << "the link stays a link; the write went to its target";
        EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/elsewhere.ini")));
    }
}

// The last argument names each instance from its name field, so a failure reads as, for example,
// ReadOnly.
INSTANTIATE_TEST_SUITE_P(Kinds, BadSettingsFiles,
                         testing::Values(BadFile{"BinaryJunk", Kind::Junk, "3", true},
                                         BadFile{"NoSections", Kind::NoSections, "D", true},
                                         BadFile{"TenMegabyteLine", Kind::LongLine, "3", true},
                                         BadFile{"AFolder", Kind::Folder, "D", false},
                                         BadFile{"DanglingSymlink", Kind::DanglingLink, "D", true},
                                         BadFile{"ReadOnly", Kind::ReadOnly, "3", false}),
                         [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

}  // namespace
