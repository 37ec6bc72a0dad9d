// The order result pages show their answers in, from the installed
// dictionaries: the meaning a learner looks for before articles that merely
// mention the word.
#include "InstalledLexicon.h"
#include "lexicon/WordFrequency.h"
#include "lexicon/dictd/TermPlace.h"
#include "site/DictionaryPages.h"
#include "site/Html.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace wm::site;

namespace {

using wmtest::Installed;
using wmtest::SharedMorphology;

QString PageText(const QString& dic, const QString& word)
{
    const PageReply reply =
        ResultPage(Installed(), Query(QStringLiteral("dic=") + dic + QStringLiteral("&word=") + QueryValue(word)),
                   LookupTools{&SharedMorphology(), nullptr, nullptr});
    return QString::fromUtf8(reply.body);
}

// Where `text` first shows in the page's visible text, or -1.
qsizetype At(const QString& page, const QString& text)
{
    QString visible = page.section(QStringLiteral("<main>"), 1);
    visible.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    return visible.indexOf(text);
}

// A headword's article, by its heading.
QString Heading(const QString& headword)
{
    return QStringLiteral("<h1 class=\"headword\">") + headword + QStringLiteral("<");
}

struct OrderCase {
    const char* dic;
    const char* word;
    const char* first;  // shown before...
    const char* later;  // ...this
    bool headwords;     // both are headwords of articles (else any text)
};

class ResultOrder : public testing::TestWithParam<OrderCase> {};

}  // namespace

TEST_P(ResultOrder, WantedMeaningComesFirst)
{
    const OrderCase c = GetParam();
    const QString page = PageText(QString::fromUtf8(c.dic), QString::fromUtf8(c.word));
    const QString first = QString::fromUtf8(c.first), later = QString::fromUtf8(c.later);
    if (c.headwords) {
        const qsizetype a = page.indexOf(Heading(first)), b = page.indexOf(Heading(later));
        ASSERT_GE(a, 0) << c.word << ": no article " << c.first;
        ASSERT_GE(b, 0) << c.word << ": no article " << c.later;
        EXPECT_LT(a, b) << c.word << ": " << c.first << " should come before " << c.later;
    } else {
        const qsizetype a = At(page, first), b = At(page, later);
        ASSERT_GE(a, 0) << c.word << ": " << c.first << " not shown";
        ASSERT_GE(b, 0) << c.word << ": " << c.later << " not shown";
        EXPECT_LT(a, b) << c.word << ": " << c.first << " should come before " << c.later;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ResultOrder,
    testing::Values(
        // Turkish–English, read from the English–Turkish dictionary backwards.
        OrderCase{"tr-en", "kitaplar", "book", "endpapers", true}, OrderCase{"tr-en", "göz", "eye", "box", true},
        OrderCase{"tr-en", "öğretmenler", "teacher", "tutor", true},
        OrderCase{"tr-en", "öğretmenler", "teacher", "beak", true}, OrderCase{"tr-en", "çocuklar", "child", "issue", true},
        OrderCase{"tr-en", "çocuklar", "child", "bantling", true},
        // A verb's form: the English verbs first ("yemek" is also food).
        OrderCase{"tr-en", "yiyor", "eat", "food", true},
        // An aorist that is also a noun: the verb's own article before
        // articles that translate into the noun (income: gelir).
        OrderCase{"tr-en", "gelir", "gelmek", "income", true}, OrderCase{"tr-en", "gider", "gitmek", "obliterate", true},
        // ...but a noun stays before a noun or particle it merely
        // starts like (Arap-a, de-niz).
        OrderCase{"tr-en", "araba", "car", "Arab", false}, OrderCase{"tr-en", "deniz", "sea", "likewise", false},
        // The stem as written: göz-ler, bil-iyor.
        OrderCase{"tr-en", "gözler", "eye", "watch", true}, OrderCase{"tr-en", "biliyor", "know", "sharpen", true},
        // "red: (der, dest) kırmızı": a note of the headword's forms is no usage label.
        OrderCase{"tr-en", "kırmızı", "red", "ruddy", true},
        // ".oynamak", written with a stray full stop, is play's first meaning.
        OrderCase{"tr-en", "oynuyor", "play", "act", true},
        // Pronouns and their cases from the small words' table before the mole.
        OrderCase{"tr-en", "ben", "I", "mole", false}, OrderCase{"tr-en", "bana", "to me", "mole", false},
        OrderCase{"en-tr", "I", "ben", "harfi", false},
        // English–Turkish: the noun a plural names before verbs and slang.
        OrderCase{"en-tr", "geese", "kaz", "poposuna vurmak", false},
        OrderCase{"en-tr", "geese", "kaz", "terzi ütüsü", false},
        OrderCase{"en-tr", "mice", "fare, sıçan", "fare avlamak", false},
        // English–English: a past tense's verb senses before the noun's.
        OrderCase{"en-en", "went", "change location", "all systems are go", false},
        OrderCase{"en-en", "went", "change location", "a board game", false},
        // The word itself, most used as a verb.
        OrderCase{"en-en", "go", "change location", "a board game", false}));

TEST(ResultPages, SmallWordsTableAnswersPronounsButNoWordThatMerelyBeginsLikeAParticle)
{
    const QString table = QStringLiteral("class=\"smallwords\"");
    EXPECT_TRUE(PageText(QStringLiteral("tr-en"), QStringLiteral("ondan")).contains(table)) << "o, from him";
    EXPECT_TRUE(PageText(QStringLiteral("tr-en"), QStringLiteral("ve")).contains(table));
    // "de" (too) takes no endings: these are the sea and "demek".
    for (const char* word : {"deniz", "denizde", "dedi", "demiş"})
        EXPECT_FALSE(PageText(QStringLiteral("tr-en"), QString::fromUtf8(word)).contains(table)) << word;
    const QString sea = PageText(QStringLiteral("tr-en"), QStringLiteral("deniz"));
    EXPECT_GE(sea.indexOf(Heading(QStringLiteral("sea"))), 0);
}

TEST(ResultPages, TranslationBeforeAnArticlesPhrasesIsFoundBackwards)
{
    // "milk: süt. milk fever (tıb.) loğusa ..."
    EXPECT_GE(PageText(QStringLiteral("tr-en"), QStringLiteral("süt")).indexOf(Heading(QStringLiteral("milk"))), 0);
    // "educate: eğitmek ve öğretmek, ... educator eğitmen, öğretmen.": a
    // word of the article's run-in phrases is no translation of it.
    EXPECT_LT(PageText(QStringLiteral("tr-en"), QStringLiteral("öğretmen")).indexOf(Heading(QStringLiteral("educate"))), 0);
}

TEST(TermPlace, PlainFirstMeaningBeatsLabelsLaterSensesAndPhrases)
{
    const auto entry = [](QStringList senses) {
        Entry e;
        e.headword = QStringLiteral("x");
        e.groups.push_back(SenseGroup{QString(), std::move(senses)});
        return e;
    };
    const QString term = QStringLiteral("çocuk");
    const TermPlace plain = PlaceOf(entry({QStringLiteral("(çoğ.) -children) bebek, çocuk")}), term);
    EXPECT_EQ(plain.tier, 0) << "a plural note is no usage label";
    EXPECT_EQ(plain.item, 1);
    EXPECT_EQ(PlaceOf(entry({QStringLiteral("(k. dili) adam, çocuk")}), term).tier, 3);
    EXPECT_EQ(PlaceOf(entry({QStringLiteral("(zam.), (bak.) I, çocuk, bana")}), term).tier, 0)
        << "pronoun and see-also notes are no usage labels";
    EXPECT_EQ(PlaceOf(entry({QStringLiteral("oğul"), QStringLiteral("(İskoç.) çocuk")}), term).tier, 3);
    EXPECT_EQ(PlaceOf(entry({QStringLiteral("(ate, eaten) çocuk")}), term).tier, 0) << "the headword's forms are no label";
    EXPECT_EQ(PlaceOf(entry({QStringLiteral("(k. dili, argo) çocuk")}), term).tier, 3);
    EXPECT_EQ(
        PlaceOf(entry({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d, çocuk")}), term)
            .tier,
        2);
    EXPECT_EQ(PlaceOf(entry({QStringLiteral("a"), QStringLiteral("çocuk")}), term).tier, 1);
    EXPECT_EQ(PlaceOf(entry({QStringLiteral(".çocuk")}), term).tier, 0) << "a stray full stop is no part of it";
    EXPECT_EQ(PlaceOf(entry({QStringLiteral("(ünlem) Hoş geldiniz! Safa geldiniz!")}), QStringLiteral("safa geldiniz")).tier,
              0)
        << "exclamations part the items of a sense";
    EXPECT_EQ(PlaceOf(entry({QStringLiteral("süt. milk shake çalkalanmış süt")}), QStringLiteral("süt")).tier, 0)
        << "the phrases after the first sentence do not hide its translation";
    EXPECT_EQ(PlaceOf(entry({QStringLiteral("acı. I feel sorry. Ona acıyorum, üzgün")}), QStringLiteral("üzgün")).tier, 4)
        << "a word of an example is no translation";
    EXPECT_EQ(PlaceOf(entry({QStringLiteral("çocuk bahçesi")}), term).tier, 4);
    EXPECT_LT(PlaceOf(entry({QStringLiteral("çocuk, evlât")}), term), PlaceOf(entry({QStringLiteral("oğul, çocuk")}), term));
}

TEST(SenseCounts, WordNetCountsTellCommonWordsAndTheirPartsOfSpeech)
{
    // The counts the result pages rank by are those the learning lists draw from.
    const WordFrequency& counts = WordFrequency::English();
    using Pos = WordFrequency::Pos;
    EXPECT_GT(counts.count(QStringLiteral("go"), Pos::Verb), counts.count(QStringLiteral("go"), Pos::Noun));
    EXPECT_GT(counts.count(QStringLiteral("child")), counts.count(QStringLiteral("bantling")));
    EXPECT_EQ(counts.count(QStringLiteral("no such wordx")), 0);
    const WordFrequency missing(QStringLiteral("/nonexistent"));
    EXPECT_EQ(missing.count(QStringLiteral("go")), 0);
}
