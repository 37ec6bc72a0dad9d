/*
 * Tests CopiedWords and HasSeveralWords: a table of copied texts is checked against the words
 * expected from each and whether it counts as several words. The separate tests then check the
 * caps on how many words come back, how long a word may be and how much of a copy is read.
 */
#include "hotkeys/CopiedWords.h"

#include <gtest/gtest.h>

namespace {

// One table row: text is the copy as UTF-8, words the expected list in order, and several the
// expected answer of HasSeveralWords.
struct WordsCase {
    const char* text;
    QStringList words;
    bool several;
};

class CopiedWordsCases : public testing::TestWithParam<WordsCase> {};

TEST_P(CopiedWordsCases, SplitIntoWordsToLearn)
{
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(wm::CopiedWords(text), GetParam().words) << GetParam().text;
    EXPECT_EQ(wm::HasSeveralWords(text), GetParam().several) << GetParam().text;
}

// The rows show the rules at work. Surrounding punctuation and dashes go, while apostrophes and
// inner hyphens stay. A repeat is dropped whatever its case, so "the the THE" gives only "the" yet
// still counts as several. Bare numbers go but "1990s" stays, which leaves "peace 2024" with one
// word and several false.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopiedWordsCases,
    testing::Values(
        WordsCase{"peace", {"peace"}, false}, WordsCase{"\"peace.\"", {"peace"}, false},
        WordsCase{"The ship left the harbour, at dawn!", {"The", "ship", "left", "harbour", "at", "dawn"}, true},
        WordsCase{"Don't stop — it's well-known (really).", {"Don't", "stop", "it's", "well-known", "really"}, true},
        WordsCase{"Güneş doğdu; güneş battı.", {"Güneş", "doğdu", "battı"}, true}, WordsCase{"the the THE", {"the"}, true},
        WordsCase{"3 cats, 42 dogs and 1990s", {"cats", "dogs", "and", "1990s"}, true}, WordsCase{"... -- !!", {}, false},
        WordsCase{"peace 2024", {"peace"}, false}));

TEST(CopiedWords, ALongTextGivesItsFirstWordsUpToTheCap)
{
    QStringList many;
    // 40 distinct words: "worda" to "wordz", then "wordax" onwards for i from 26, so no repeat
    // lets the list shrink below the cap.
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("word%1").arg(QChar(u'a' + i % 26)) + QString(i / 26, u'x');
    const QStringList words = wm::CopiedWords(many.join(u' '));
    ASSERT_EQ(words.size(), wm::kMaxCopiedWords);
    EXPECT_EQ(words, many.mid(0, wm::kMaxCopiedWords));
}

TEST(CopiedWords, RunsTooLongForAWordAreLeftOut)
{
    // One character over the limit drops the run whole rather than cutting it; a run of exactly
    // the limit is kept.
    const QString tooLong(wm::kMaxCopiedWordLength + 1, u'a');
    const QString longest(wm::kMaxCopiedWordLength, u'b');
    EXPECT_EQ(wm::CopiedWords(tooLong + u' ' + longest + QStringLiteral(" end")), (QStringList{longest, "end"}));
}

TEST(CopiedWords, OnlyTheStartOfAHugeCopyIsRead)
{
    // A copy of megabytes (a whole file) of a few words repeated: its words
    // come from its start, and a word seen only far after it is not offered.
    QString huge;
    while (huge.size() < qsizetype{2} * 1024 * 1024)
        huge += QStringLiteral("peace and quiet ");
    const QString text = huge + QStringLiteral("harbour");
    EXPECT_EQ(wm::CopiedWords(text), (QStringList{"peace", "and", "quiet"}));
    // A word cut by the limit is not offered in part.
    const QString cut = QString(wm::kMaxCopiedTextRead - 3, u' ') + QStringLiteral("harbour");
    EXPECT_TRUE(wm::CopiedWords(cut).isEmpty());
    // With 20 characters to spare, the 7 characters of "tea cup" fit wholly inside the limit, so
    // both words come back.
    EXPECT_EQ(wm::CopiedWords(QString(wm::kMaxCopiedTextRead - 20, u' ') + QStringLiteral("tea cup")),
              (QStringList{"tea", "cup"}));
}

}  // namespace
