// A text's language, from its letters and its words' dictionaries.
#include "speech/TextLanguage.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace wm;

namespace {

// Word lists the way the installed dictionaries answer: a few words are both
// Turkish and English ("is" is soot, "in" a den, "on" ten).
const QSet<QString> kTurkish{"bu", "bir", "kitap", "oynuyor", "is", "in", "on", "at", "a", "merhaba", "ev", "kedi"};
// "is", "a", "in", "on" and "at" are in both lists, so those words alone cannot decide the
// language.
const QSet<QString> kEnglish{"this", "is",   "a",    "book",  "the",   "children", "are", "playing", "in",    "garden",
                             "i",    "live", "word", "means", "child", "on",       "at",  "really",  "hello", "good"};

// Both lists are lower case, so capitalized words such as "Bu" and "This" are found after toLower.
bool knows(const QSet<QString>& words, const QString& word)
{
    return words.contains(word.toLower());
}

// The Turkish lookup comes first and the English one second, as kTurkishOnly's empty second slot
// shows.
const TextDictionaries kBoth{[](const QString& w) { return knows(kTurkish, w); },
                             [](const QString& w) { return knows(kEnglish, w); }};
const TextDictionaries kTurkishOnly{[](const QString& w) { return knows(kTurkish, w); }, {}};
// With no dictionaries, only the letters in the text can point to Turkish.
const TextDictionaries kNone{};

struct LanguageCase {
    const char* name;
    const char* text;
    const TextDictionaries* dictionaries;
    TextLanguage expected;
};

// Makes gtest print a case by its name rather than by the bytes of the struct.
void PrintTo(const LanguageCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextLanguageTable : public testing::TestWithParam<LanguageCase> {};

TEST_P(TextLanguageTable, DecidesTheLanguage)
{
    const LanguageCase& c = GetParam();
    EXPECT_EQ(DecideTextLanguage(QString::fromUtf8(c.text), *c.dictionaries), c.expected) << c.text;
}

constexpr TextLanguage kEn = TextLanguage::English;
constexpr TextLanguage kTr = TextLanguage::Turkish;

// Turkish letters decide on their own, but not when a few of them sit in an English sentence
// around them. "Bu bir kitap." is Turkish with the dictionaries and English without them. A word
// found in both lists, such as "on", falls to English, as do empty text, digits and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextLanguageTable,
    testing::Values(LanguageCase{"TurkishLetters", "Çocuklar bahçede oynuyor.", &kBoth, kTr},
                    LanguageCase{"TurkishLettersWithoutDictionaries", "Çocuklar bahçede oynuyor.", &kNone, kTr},
                    LanguageCase{"CapitalDottedI", "İSTANBUL", &kNone, kTr},
                    LanguageCase{"TurkishWithoutItsLetters", "Bu bir kitap.", &kBoth, kTr},
                    LanguageCase{"TurkishWithoutItsLettersNeedsTheDictionary", "Bu bir kitap.", &kNone, kEn},
                    LanguageCase{"OneTurkishWord", "kedi", &kBoth, kTr},
                    LanguageCase{"English", "This is a book.", &kBoth, kEn},
                    LanguageCase{"EnglishWordsTurkishAlsoHas", "The children are playing in the garden.", &kBoth, kEn},
                    LanguageCase{"EnglishWithOnlyTheTurkishDictionary", "This is a book.", &kTurkishOnly, kEn},
                    LanguageCase{"WordBothLanguagesHave", "on", &kBoth, kEn},
                    LanguageCase{"EnglishAboutATurkishWord", "The word çocuk means child.", &kBoth, kEn},
                    LanguageCase{"EnglishNamingATurkishCity", "I live in İstanbul.", &kBoth, kEn},
                    LanguageCase{"TurkishWithAnEnglishWord", "Bu kitap çok güzel, really.", &kBoth, kTr},
                    LanguageCase{"TurkishGreetingThenEnglish", "Merhaba! Hello, this is a good book.", &kBoth, kEn},
                    LanguageCase{"NumbersOnly", "12 345 67,8 - 2024", &kBoth, kEn}, LanguageCase{"Empty", "", &kBoth, kEn},
                    LanguageCase{"PunctuationOnly", " ... !? ", &kBoth, kEn}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

TEST(TextLanguageTest, AnApostropheBetweenLettersKeepsTheWordWhole)
{
    QStringList asked;
    // The comma expression records the word and answers false, so every word is passed to the
    // lookup. The expected list shows that an apostrophe between letters stays inside the word,
    // while quotes around a word are stripped.
    const TextDictionaries recording{[&](const QString& w) { return asked << w, false; }, {}};
    DecideTextLanguage(QStringLiteral("Ankara'da don’t 'quoted'"), recording);
    EXPECT_EQ(asked, (QStringList{"Ankara'da", "don’t", "quoted"}));
}

TEST(TextLanguageTest, OnlyTheFirstTwoHundredWordsAreLookedUp)
{
    int asked = 0;
    // Each lookup answers true, and of the 1000 words only the first 200 are asked, yet the result
    // is still Turkish.
    const TextDictionaries counting{[&](const QString&) { return ++asked, true; }, {}};
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral("bir ");
    EXPECT_EQ(DecideTextLanguage(text, counting), TextLanguage::Turkish);
    EXPECT_EQ(asked, 200);
}

TEST(TextLanguageTest, CodesOfTheLanguages)
{
    EXPECT_EQ(LanguageCode(TextLanguage::English), QStringLiteral("en"));
    EXPECT_EQ(LanguageCode(TextLanguage::Turkish), QStringLiteral("tr"));
}

}  // namespace
