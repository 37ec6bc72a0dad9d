// The translator's gloss from the installed dictionaries: set phrases and
// small words from their table, each other word's likeliest meaning through
// its base form, never a letter's name or a cross-reference, and words
// without an entry in brackets.
#include "InstalledLexicon.h"
#include "site/ToolPages.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace wm::site;

namespace {

using wmtest::Installed;
using wmtest::SharedMorphology;

// The gloss line alone, without the meanings listed below it.
QString Gloss(const char* text, const char* from, const char* to)
{
    return WordByWordGloss(Installed(), QString::fromUtf8(text), QString::fromLatin1(from), QString::fromLatin1(to),
                           &SharedMorphology())
        .section(u'\n', 0, 0);
}

QStringList Words(const QString& line)
{
    return line.toLower().split(
        QRegularExpression(QStringLiteral("[^\\w\\[\\]-]+"), QRegularExpression::UseUnicodePropertiesOption),
        Qt::SkipEmptyParts);
}

struct Case {
    const char* from;
    const char* to;
    const char* text;
    // Each slot: words separated by |, one of which the gloss must have.
    std::vector<const char*> must;
    // Words (or pieces of words) the gloss must not have.
    std::vector<const char*> never;
};

// Written from what the sentences mean, not from the program's answers.
const Case kCases[] = {
    {"en",
     "tr",
     "I would like a cup of tea, please.",
     {"ben", "istemek", "bir", "fincan", "çay", "lütfen"},
     {"harfi", "alfabe", "sevindirmek", "fidan", "will"}},
    // "play" gives "oynamak" with a stray full stop (".oynamak") that the
    // dictionary read backwards does not find; the verb is glossed all the same.
    {"tr", "en", "Çocuklar bahçede oynuyor.", {"child|children|kid", "in", "garden"}, {"issue", "[oynuyor]"}},
    {"tr", "en", "Bir çocuk dün okula gitti.", {"a", "child|kid", "yesterday", "school", "go"}, {"-e", "bak", "[okula]"}},
    {"en", "tr", "The book is on the table.", {"kitap", "masa"}, {"harf", "[the]"}},
    {"en", "tr", "She went to school yesterday.", {"o", "okul", "dün", "gitmek"}, {"[went]", "bak"}},
    {"en", "tr", "We drink water and eat bread.", {"biz", "içmek", "su", "ve", "yemek", "ekmek"}, {"bak"}},
    {"tr", "en", "Ben ve sen.", {"i", "and", "you"}, {"[ben]"}},
    {"tr", "en", "Bu ev çok güzel.", {"this", "house|home", "very", "beautiful|nice|pretty|lovely"}, {"[ev]"}},
    {"en", "tr", "Thank you very much.", {"teşekkür", "çok"}, {"[thank]"}},
};

TEST(Gloss, SentencesReadAsTheirMeaning)
{
    for (const Case& c : kCases) {
        const QString line = Gloss(c.text, c.from, c.to);
        const QStringList words = Words(line);
        for (const char* slot : c.must) {
            bool found = false;
            for (const QString& alternative : QString::fromUtf8(slot).split(u'|'))
                found = found || words.contains(alternative);
            EXPECT_TRUE(found) << c.text << " -> " << qPrintable(line) << ": lacks " << slot;
        }
        for (const char* bad : c.never)
            EXPECT_FALSE(line.toLower().contains(QString::fromUtf8(bad)))
                << c.text << " -> " << qPrintable(line) << ": has " << bad;
    }
}

TEST(Gloss, SmallWordsComeFromTheirTable)
{
    struct Small {
        const char* from;
        const char* to;
        const char* text;
        const char* gloss;
    };
    const Small cases[] = {
        {"en", "tr", "I", "ben"},         {"en", "tr", "a", "bir"},          {"en", "tr", "please", "lütfen"},
        {"en", "tr", "the", ""},          {"en", "tr", "and", "ve"},         {"en", "tr", "of", "(-in)"},
        {"tr", "en", "ve", "and"},        {"tr", "en", "bir", "a"},          {"tr", "en", "bu", "this"},
        {"tr", "en", "lütfen", "please"}, {"en", "tr", "the book", "kitap"}, {"en", "tr", "to go", "gitmek"},
    };
    for (const Small& s : cases)
        EXPECT_EQ(Gloss(s.text, s.from, s.to), QString::fromUtf8(s.gloss)) << s.text;
}

TEST(Gloss, WordsWithoutAnEntryStayInBrackets)
{
    EXPECT_EQ(Gloss("qwzx and peace", "en", "tr").section(u' ', 0, 1), QStringLiteral("[qwzx] ve"));
    EXPECT_TRUE(Gloss("Zorblat geldi.", "tr", "en").startsWith(QStringLiteral("[Zorblat] ")))
        << qPrintable(Gloss("Zorblat geldi.", "tr", "en"));
    // Numbers and punctuation pass through as written.
    EXPECT_EQ(Gloss("3 books!", "en", "tr"), QStringLiteral("3 kitap!"));
}

TEST(Gloss, MeaningsConsideredAreListedBelow)
{
    const QString full = WordByWordGloss(Installed(), QStringLiteral("Çocuklar oynuyor"), QStringLiteral("tr"),
                                         QStringLiteral("en"), &SharedMorphology());
    // The base form the word was looked up as, then the meaning chosen.
    EXPECT_TRUE(full.contains(QStringLiteral("oynuyor: (oynamak) "))) << qPrintable(full);
    EXPECT_TRUE(full.contains(QStringLiteral("Çocuklar: (çocuk) "))) << qPrintable(full);
}

}  // namespace
