// Look-ups of several words: phrasal verbs and set phrases found as
// headwords, inside the article of one of their words, or with their verb
// in its base form; from the installed dictionaries.
#include "InstalledLexicon.h"
#include "site/DictionaryPages.h"
#include "site/Html.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace wm::site;

namespace {

using wmtest::Installed;

PairLookup LookUp(const char* dic, const char* word)
{
    return LookUpPair(Installed(), QString::fromUtf8(word), QString::fromUtf8(dic),
                      LookupTools{&wmtest::SharedMorphology(), nullptr, nullptr});
}

QString Visible(const QString& html)
{
    QString text = html;
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    return text.simplified();
}

struct PhraseCase {
    const char* dic;
    const char* word;
    const char* base;     // what the page answers for
    const char* meaning;  // shown on the page
};

class Phrases : public testing::TestWithParam<PhraseCase> {};

}  // namespace

TEST_P(Phrases, FoundWithTheirMeaning)
{
    const PhraseCase c = GetParam();
    const PairLookup page = LookUp(c.dic, c.word);
    ASSERT_TRUE(page.found) << c.word << ": " << qPrintable(Visible(page.html).left(300));
    EXPECT_EQ(page.base, QString::fromUtf8(c.base)) << c.word;
    EXPECT_TRUE(Visible(page.html).contains(QString::fromUtf8(c.meaning)))
        << c.word << ": " << qPrintable(Visible(page.html).left(300));
    EXPECT_FALSE(page.html.contains(QStringLiteral("id=\"noentry\""))) << c.word;
}

INSTANTIATE_TEST_SUITE_P(Pages, Phrases,
                         testing::Values(
                             // Inside the verb's article of the English–Turkish dictionary.
                             PhraseCase{"en-tr", "give up", "give up", "vaz geçmek"},
                             PhraseCase{"en-tr", "take off", "take off", "çıkarmak"},
                             PhraseCase{"en-tr", "look after", "look after", "bakmak"},
                             // After a closing note: "çürütmek (sav) pick up kaldırmak, toplamak".
                             PhraseCase{"en-tr", "pick up", "pick up", "kaldırmak"},
                             // The verb inflected: its base form first.
                             PhraseCase{"en-tr", "gave up", "give up", "vaz geçmek"},
                             PhraseCase{"en-en", "gave up", "give up", "forfeit"},
                             // A Turkish verb phrase, read from the English–Turkish dictionary backwards.
                             PhraseCase{"tr-en", "teşekkür ederim", "teşekkür etmek", "thank"},
                             PhraseCase{"tr-en", "özür dilerim", "özür dilemek", "apologize"},
                             // A greeting written as a sentence: "(ünlem) Hoş geldiniz! Safa geldiniz!".
                             PhraseCase{"tr-en", "hoş geldiniz", "hoş geldiniz", "welcome"}));

TEST(Phrases, LongerPhrasesAreToldApartAndUnknownPhrasesStayUnanswered)
{
    const PairLookup giveUp = LookUp("en-tr", "give up");
    const QString text = Visible(giveUp.html);
    // "give up the ghost" is a phrase of its own, not a meaning of "give up".
    const qsizetype meaning = text.indexOf(QStringLiteral("vaz geçmek"));
    const qsizetype ghost = text.indexOf(QStringLiteral("give up the ghost"));
    ASSERT_GE(meaning, 0);
    ASSERT_GE(ghost, 0);
    EXPECT_LT(meaning, ghost);

    const PairLookup none = LookUp("en-tr", "zqxv blorp");
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.html.contains(QStringLiteral("id=\"noentry\"")));
}
