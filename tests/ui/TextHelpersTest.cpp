/*
 * Checks three text helpers: percent-encoding of a string's UTF-8 bytes, the UTF-8 bytes of one
 * UTF-16 unit, and reading plain text from the application clipboard. The encoding checks run from
 * a parameter table, and each row pairs an input with the exact escaped output. The clipboard
 * checks set the clipboard through Qt, then compare what the helper gives back.
 */
#include "ui/TextHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

// One row of the encoding table. The expected text is read as Latin-1, so it must hold only the
// ASCII escape form.
struct EncodeCase {
    QString text;
    const char* encoded;
};

class URLEncodeTable : public testing::TestWithParam<EncodeCase> {};

// Letters and digits pass through unchanged, while '-', '.', '_', '~' and '+' are escaped too,
// with uppercase hex. For example, 'ice cream' gives ice%20cream because the space is byte 0x20.
TEST_P(URLEncodeTable, EncodesEveryByteButLettersAndDigits)
{
    EXPECT_EQ(wm::URLEncode(GetParam().text), QString::fromLatin1(GetParam().encoded));
}

// The code points 0x7F, 0x80, 0x7FF, 0x800 and 0xFFFF lie at the edges of the one-, two- and
// three-byte UTF-8 forms. Each unpaired surrogate half becomes EF BF BD on its own, so two stray
// halves give that sequence twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, URLEncodeTable,
    testing::Values(EncodeCase{QStringLiteral("peace"), "peace"}, EncodeCase{QStringLiteral("ice cream"), "ice%20cream"},
                    EncodeCase{QStringLiteral("a-b.c"), "a%2Db%2Ec"}, EncodeCase{QStringLiteral("_~+"), "%5F%7E%2B"},
                    EncodeCase{QString(QChar(0x011F)), "%C4%9F"}, EncodeCase{QStringLiteral("Çay"), "%C3%87ay"},
                    EncodeCase{QString(QChar(0x20AC)), "%E2%82%AC"}, EncodeCase{QStringLiteral("\t"), "%09"},
                    EncodeCase{QStringLiteral("a\r\nb"), "a%0D%0Ab"}, EncodeCase{QString(), ""},
                    EncodeCase{QString(QChar(0x7F)) + QChar(0x80) + QChar(0x7FF) + QChar(0x800) + QChar(0xFFFF),
                               "%7F%C2%80%DF%BF%E0%A0%80%EF%BF%BF"},
                    // A surrogate pair is one character: its four-byte form.
                    EncodeCase{QString::fromUcs4(U"\U0001F600"), "%F0%9F%98%80"},
                    EncodeCase{QStringLiteral("x") + QString::fromUcs4(U"\U00010000") + QStringLiteral("y"),
                               "x%F0%90%80%80y"},
                    // Lone halves are no characters.
                    EncodeCase{QString(QChar(0xD83D)), "%EF%BF%BD"},
                    EncodeCase{QString(QChar(0xDE00)) + QStringLiteral("a"), "%EF%BF%BDa"},
                    EncodeCase{QString(QChar(0xDE00)) + QChar(0xD83D), "%EF%BF%BD%EF%BF%BD"}));

// Unlike URLEncode, a lone surrogate half is encoded as a plain three-byte form: 0xD83D gives ED
// A0 BD, not a replacement character. The boundaries are that 127 takes one byte, 128 takes two
// (110 00010, 10 000000 gives C2 80), 2047 is the last two-byte value and 2048 the first
// three-byte one.
TEST(Utf8Bytes, TakesEachUnitOnItsOwn)
{
    using Bytes = QList<unsigned char>;
    EXPECT_EQ(wm::Utf8Bytes(u'A'), (Bytes{65}));
    EXPECT_EQ(wm::Utf8Bytes(127), (Bytes{127}));
    EXPECT_EQ(wm::Utf8Bytes(128), (Bytes{0xC2, 0x80}));
    EXPECT_EQ(wm::Utf8Bytes(2047), (Bytes{0xDF, 0xBF}));
    EXPECT_EQ(wm::Utf8Bytes(2048), (Bytes{0xE0, 0xA0, 0x80}));
    EXPECT_EQ(wm::Utf8Bytes(0xD83D), (Bytes{0xED, 0xA0, 0xBD}));
    EXPECT_EQ(wm::Utf8Bytes(65535), (Bytes{0xEF, 0xBF, 0xBF}));
}

// All tests here use the application's single clipboard, so each one sets the clipboard before
// reading it.
class ClipboardTest : public testing::Test {
protected:
    QClipboard* clipboard() { return QApplication::clipboard(); }
};

TEST_F(ClipboardTest, GivesTheTextAsItIs)
{
    clipboard()->setText(QStringLiteral("hello"));
    EXPECT_EQ(wm::GetClipboardUnicodeText(), QStringLiteral("hello"));
    EXPECT_EQ(clipboard()->text(), QStringLiteral("hello")) << "the clipboard is not changed";

    clipboard()->setText(QStringLiteral("line one\r\nline two"));
    EXPECT_EQ(wm::GetClipboardUnicodeText(), QStringLiteral("line one\r\nline two"));
}

// An embedded U+0000 ends the text, so 'before', a zero unit and 'after' yield only 'before'.
TEST_F(ClipboardTest, StopsAtTheFirstZeroUnit)
{
    clipboard()->setText(QStringLiteral("before") + QChar(0) + QStringLiteral("after"));
    EXPECT_EQ(wm::GetClipboardUnicodeText(), QStringLiteral("before"));
}

// An emptied clipboard and a clipboard holding only an image both give empty text.
TEST_F(ClipboardTest, EmptyOrPictureOnlyGivesNothing)
{
    clipboard()->setText(QString());
    EXPECT_EQ(wm::GetClipboardUnicodeText(), QString());
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    clipboard()->setImage(picture);
    EXPECT_EQ(wm::GetClipboardUnicodeText(), QString());
}

}  // namespace
