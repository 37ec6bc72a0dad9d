/*
 * Checks the settings store at two levels: IniDocument parsing a byte buffer, answering lookups
 * and rewriting itself through setValue and serialize, and ReadIniFile/WriteIniFile doing the same
 * against a file on disk. The table tests feed odd inputs (case, blanks, duplicates, BOM, CRLF,
 * junk bytes, a megabyte line) and expect the first match or the default. The edit tests expect
 * serialize to change only the line concerned and to keep comments, blank lines and line ends. The
 * file tests run in a fresh temporary folder and cover first creation, reads that see outside
 * changes, and writes that fail by returning false while the file stays as it was.
 */
#include "core/IniDocument.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using wm::IniDocument;
using wm::ReadIniFile;
using wm::WriteIniFile;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT inside this void helper ends only the helper, not the calling test; the file is
// truncated on open and closed when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One parse scenario; expected is compared against value_or("DEF"), so "DEF" means the key was not
// found while "" means it was found with an empty value.
struct ReadCase {
    const char* name;
    QByteArray file;
    const char* section;
    const char* key;
    const char* expected;  // with default "DEF"
};

class IniReadTable : public testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTable, ReadsWhatCanBeRead)
{
    const ReadCase& c = GetParam();
    const IniDocument doc = IniDocument::parse(c.file);
    // The case name is streamed because the instantiated test names are plain indexes and would
    // not say which input failed.
    EXPECT_EQ(doc.value(QString::fromUtf8(c.section), QString::fromUtf8(c.key)).value_or(QStringLiteral("DEF")),
              QString::fromUtf8(c.expected))
        << c.name;
}

// The value is 1 << 20 = 1,048,576 bytes long; "after" on the next line must still be found, so a
// very long line may neither stop the parse nor swallow what follows.
const QByteArray kMegabyteLine = "[a]\nbig=" + QByteArray(1 << 20, 'x') + "\nafter=1\n";
// The explicit length 13 keeps the embedded zero bytes that a plain literal would stop at; a
// readable section follows, which this table and BrokenFileIsReadAndWrittenWithoutLoss both look
// for.
const QByteArray kJunk = QByteArray("\x00\xff\xfe[\x01]=\x80\x81\n\x00\x00", 13) + "\n[ayarlar]\nfromlng=3\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTable,
    testing::Values(ReadCase{"plain", "[ayarlar]\nfromlng=3\n", "ayarlar", "fromlng", "3"},
                    ReadCase{"section case", "[AYARLAR]\nfromlng=3\n", "ayarlar", "fromlng", "3"},
                    ReadCase{"key case", "[BalloonMessage]\nSpeak=0\n", "balloonmessage", "speak", "0"},
                    ReadCase{"missing key", "[ayarlar]\nfromlng=3\n", "ayarlar", "tolng", "DEF"},
                    ReadCase{"missing section", "[ayarlar]\nfromlng=3\n", "other", "fromlng", "DEF"},
                    ReadCase{"empty value is not the default", "[ayarlar]\ndonotshowstartup=\n", "ayarlar",
                             "donotshowstartup", ""},
                    ReadCase{"key of another section", "[a]\nk=1\n[b]\nj=2\n", "b", "k", "DEF"},
                    ReadCase{"blanks around names and value", "  [ a ]  \n  k  =  v w  \n", "a", "k", "v w"},
                    ReadCase{"first of duplicate keys", "[a]\nk=1\nk=2\n", "a", "k", "1"},
                    ReadCase{"first of duplicate sections", "[a]\nk=1\n[a]\nk=2\nj=3\n", "a", "k", "1"},
                    ReadCase{"utf-8 bom", "\xEF\xBB\xBF[ayarlar]\nfromlng=3\n", "ayarlar", "fromlng", "3"},
                    ReadCase{"crlf", "[ayarlar]\r\nfromlng=3\r\ntolng=4\r\n", "ayarlar", "tolng", "4"},
                    ReadCase{"no final newline", "[ayarlar]\nfromlng=3", "ayarlar", "fromlng", "3"},
                    ReadCase{"key before any section", "k=1\n[a]\n", "a", "k", "DEF"},
                    ReadCase{"comment is no key", "[a]\n;k=1\n", "a", ";k", "DEF"},
                    ReadCase{"value with equals sign", "[a]\nk=x=y\n", "a", "k", "x=y"},
                    ReadCase{"megabyte line", kMegabyteLine, "a", "after", "1"},
                    ReadCase{"binary junk", kJunk, "ayarlar", "fromlng", "3"}, ReadCase{"empty file", "", "a", "k", "DEF"}));

TEST(IniDocument, WriteReplacesInPlaceAndKeepsEverythingElse)
{
    const QByteArray before =
        "; kept comment\n[ayarlar]\nfromlng=3\n# odd line\ntolng=4\n\n[PrevInstance]\nPrevInstance=False\n";
    IniDocument doc = IniDocument::parse(before);
    // Upper-case names must find the lower-case section and key, and the expected text shows the
    // file's own spelling, the comment, the odd line and the blank line all left untouched.
    doc.setValue(QStringLiteral("AYARLAR"), QStringLiteral("TOLNG"), QStringLiteral("7"));
    EXPECT_EQ(doc.serialize(),
              "; kept comment\n[ayarlar]\nfromlng=3\n# odd line\ntolng=7\n\n[PrevInstance]\nPrevInstance=False\n");
}

TEST(IniDocument, NewKeyGoesAtTheEndOfItsSectionBeforeBlankLines)
{
    IniDocument doc = IniDocument::parse("[a]\nk=1\n\n[b]\nj=2\n");
    doc.setValue(QStringLiteral("a"), QStringLiteral("new"), QStringLiteral("x"));
    EXPECT_EQ(doc.serialize(), "[a]\nk=1\nnew=x\n\n[b]\nj=2\n");
}

TEST(IniDocument, NewSectionIsAppendedAndLineEndsFollowTheFile)
{
    IniDocument doc = IniDocument::parse("\xEF\xBB\xBF[a]\r\nk=1");
    doc.setValue(QStringLiteral("b"), QStringLiteral("j"), QStringLiteral("2"));
    // The input has a BOM, CRLF line ends and no final newline; the output keeps the BOM, ends the
    // last line with CRLF, and separates the new section with a blank line in the same style.
    EXPECT_EQ(doc.serialize(), "\xEF\xBB\xBF[a]\r\nk=1\r\n\r\n[b]\r\nj=2\r\n");
}

TEST(IniDocument, SpeakAndspeakAreOneKey)
{
    IniDocument doc = IniDocument::parse("[BalloonMessage]\nspeak=1\n");
    doc.setValue(QStringLiteral("BalloonMessage"), QStringLiteral("Speak"), QStringLiteral("0"));
    EXPECT_EQ(doc.value(u"BalloonMessage", u"speak").value(), QStringLiteral("0"));
    EXPECT_EQ(doc.serialize(), "[BalloonMessage]\nspeak=0\n");
}

class IniFileTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.path() + QStringLiteral("/dicini.ini"); }
};

TEST_F(IniFileTest, FirstWriteCreatesFileSectionAndKey)
{
    // Reading a file that does not exist gives the default and must not create it, as the next
    // line checks.
    EXPECT_EQ(ReadIniFile(path(), "ayarlar", "fromlng", "0"), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(path()));
    ASSERT_TRUE(WriteIniFile(path(), "ayarlar", "fromlng", "5"));
    EXPECT_EQ(readFile(path()), "[ayarlar]\nfromlng=5\n");
    EXPECT_EQ(ReadIniFile(path(), "AYARLAR", "FromLng", "0"), QStringLiteral("5"));
}

TEST_F(IniFileTest, NothingIsCachedBetweenCalls)
{
    ASSERT_TRUE(WriteIniFile(path(), "a", "k", "1"));
    // The file is replaced behind the store's back; the read and the later write must both start
    // from the replaced text, so neither may rely on what was written before.
    writeFile(path(), "[a]\nk=changed behind our back\n");
    EXPECT_EQ(ReadIniFile(path(), "a", "k", ""), QStringLiteral("changed behind our back"));
    ASSERT_TRUE(WriteIniFile(path(), "a", "j", "2"));
    EXPECT_EQ(readFile(path()), "[a]\nk=changed behind our back\nj=2\n");
}

TEST_F(IniFileTest, BrokenFileIsReadAndWrittenWithoutLoss)
{
    writeFile(path(), kJunk);
    ASSERT_TRUE(WriteIniFile(path(), "ayarlar", "tolng", "1"));
    const QByteArray after = readFile(path());
    EXPECT_TRUE(after.startsWith(kJunk.left(kJunk.indexOf("[ayarlar]")))) << "junk lines are kept as they are";
    EXPECT_EQ(ReadIniFile(path(), "ayarlar", "fromlng", ""), QStringLiteral("3"));
    EXPECT_EQ(ReadIniFile(path(), "ayarlar", "tolng", ""), QStringLiteral("1"));
}

TEST_F(IniFileTest, WriteIntoAMissingFolderFailsQuietly)
{
    const QString missing = dir.path() + QStringLiteral("/no/such/folder/dicini.ini");
    EXPECT_FALSE(WriteIniFile(missing, "a", "k", "1"));
    EXPECT_EQ(ReadIniFile(missing, "a", "k", "def"), QStringLiteral("def"));
}

TEST_F(IniFileTest, WriteIntoAReadOnlyFolderFailsQuietlyAndKeepsTheFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_TRUE(WriteIniFile(path(), "a", "k", "1"));
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(WriteIniFile(path(), "a", "k", "2"));
    // Write permission is given back before the read, so the read is not blocked and QTemporaryDir
    // can remove the folder at scope end.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadIniFile(path(), "a", "k", ""), QStringLiteral("1"));
}

TEST_F(IniFileTest, WriteOverAReadOnlyFileFailsQuietly)
{
    // The folder is writable but the file is a folder: the rename cannot replace it.
    QDir(dir.path()).mkdir(QStringLiteral("dicini.ini"));
    EXPECT_FALSE(WriteIniFile(path(), "a", "k", "2"));
    EXPECT_EQ(ReadIniFile(path(), "a", "k", "def"), QStringLiteral("def"));
}

}  // namespace
