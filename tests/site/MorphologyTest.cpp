// Base forms and spelling suggestions from the installed WordNet database
// and Hunspell dictionaries, alone and in the result pages.
#include "lexicon/morph/Morphology.h"
#include "lexicon/DictionaryLibrary.h"
#include "site/SiteRouter.h"
#include "site/ToolPages.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace wm::site;

namespace {

// One Morphology for every test in this file, built on first use as a function-local static.
Morphology& Installed()
{
    static Morphology morphology;
    return morphology;
}

// Keeps only the base of each form, in the order baseForms returns them.
QStringList Bases(const QString& word, const QString& iso3)
{
    QStringList out;
    for (const auto& form : Installed().baseForms(word, iso3))
        out << form.base;
    return out;
}

// Text between the first <main> and the next </main>, with every tag removed. Entities are not
// decoded, so expected text must appear literally in the markup. A page without <main> gives an
// empty string.
QString Visible(const QByteArray& html)
{
    QString main = QString::fromUtf8(html).section(QStringLiteral("<main>"), 1).section(QStringLiteral("</main>"), 0, 0);
    main.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return main;
}

// A shared router over the dictd library, so the result pages are built with the same data as the
// checks on Morphology alone.
SiteRouter& Router()
{
    static SiteRouter router(std::make_shared<DictionaryLibrary>(QStringList{QStringLiteral("/usr/share/dictd")}));
    return router;
}

}  // namespace

TEST(Morphology, TheDatabasesAreInstalled)
{
    // Fails at once, naming the package to install, when the databases the later tests need are
    // missing.
    ASSERT_TRUE(Installed().wordNet().available()) << "wordnet-base: /usr/share/wordnet/index.noun";
    ASSERT_NE(Installed().hunspell(QStringLiteral("tur")), nullptr) << "hunspell-tr";
    ASSERT_NE(Installed().hunspell(QStringLiteral("eng")), nullptr) << "hunspell-en-us";
    // An unknown language code gives no Hunspell dictionary rather than a default one.
    EXPECT_EQ(Installed().hunspell(QStringLiteral("xxx")), nullptr);
}

// Checks English base forms as an exact ordered list. For example, "better" must give "good"
// before "well", and only the first form's description is compared.
TEST(Morphology, EnglishBaseForms)
{
    struct Case {
        const char* word;
        QStringList bases;
        const char* firstDescription;
    };
    // "Geese" checks that case is ignored. Words that are already base forms, unknown words and
    // the empty string must give no forms.
    const Case cases[] = {
        {"went", {"go"}, "past tense of go"},
        {"mice", {"mouse"}, "plural of mouse"},
        {"better", {"good", "well"}, "comparative of good"},
        {"running", {"run"}, "present participle of run"},
        {"boxes", {"box"}, "plural of box"},
        {"studies", {"study"}, "plural of study"},
        {"walked", {"walk"}, "past tense of walk"},
        {"Geese", {"goose"}, "plural of goose"},
        // Words that are their own base form, and words WordNet does not know.
        {"peace", {}, nullptr},
        {"glass", {}, nullptr},
        {"qzxv", {}, nullptr},
        {"", {}, nullptr},
    };
    for (const Case& c : cases) {
        const auto forms = Installed().baseForms(QString::fromUtf8(c.word), QStringLiteral("eng"));
        QStringList bases;
        for (const auto& f : forms)
            bases << f.base;
        EXPECT_EQ(bases, c.bases) << c.word;
        if (c.firstDescription && !forms.empty()) {
            EXPECT_EQ(forms.front().description, QString::fromUtf8(c.firstDescription)) << c.word;
        }
    }
}

// Turkish stems are checked with contains, not equality, because more than one stem may be
// returned.
TEST(Morphology, TurkishStems)
{
    struct Case {
        const char* word;
        const char* base;  // nullptr: none
    };
    // "ev" and "kitap" are stems already, so they must give nothing, as must the unknown "qzxvw".
    const Case cases[] = {
        {"kitaplar", "kitap"}, {"evlerimizden", "ev"}, {"evler", "ev"},    {"Kitaplar", "kitap"},
        {"ev", nullptr},       {"kitap", nullptr},     {"qzxvw", nullptr},
    };
    for (const Case& c : cases) {
        const QStringList bases = Bases(QString::fromUtf8(c.word), QStringLiteral("tur"));
        if (c.base) {
            EXPECT_TRUE(bases.contains(QString::fromUtf8(c.base))) << c.word << ": " << qPrintable(bases.join(u','));
        } else
            EXPECT_TRUE(bases.isEmpty()) << c.word << ": " << qPrintable(bases.join(u','));
    }
}

// A suggestion only has to be among those returned, not first.
TEST(Morphology, SuggestionsForMisspellings)
{
    struct Case {
        const char* word;
        const char* iso3;
        const char* expected;
    };
    const Case cases[] = {
        {"recieve", "eng", "receive"},
        {"peacx", "eng", "peace"},
        {"kitapp", "tur", "kitap"},
    };
    for (const Case& c : cases) {
        const QStringList s = Installed().suggestions(QString::fromUtf8(c.word), QString::fromLatin1(c.iso3));
        EXPECT_TRUE(s.contains(QString::fromUtf8(c.expected))) << c.word << ": " << qPrintable(s.join(u','));
    }
    // An unknown language code gives no suggestions.
    EXPECT_TRUE(Installed().suggestions(QStringLiteral("haus"), QStringLiteral("xxx")).isEmpty());
}

// Each page must show the line about the form, then an entry, and must not show the no-entry
// block.
TEST(ResultPageForms, SayWhatWasFoundThenShowTheEntry)
{
    struct Case {
        const char* address;
        const char* says;      // the line about the form
        const char* headword;  // an entry shown after it (nullptr: any entry)
    };
    const Case cases[] = {
        {"/en/dictionary/popupdic.aspx?dic=en-en&word=went", "went — past tense of go", "go"},
        {"/en/dictionary/popupdic.aspx?dic=en-en&word=mice", "mice — plural of mouse", "mouse"},
        {"/en/dictionary/popupdic.aspx?dic=en-tr&word=mice", "mice — plural of mouse", "mouse"},
        {"/en/dictionary/popupdic.aspx?dic=tr-en&word=kitaplar", "kitaplar → kitap", "kitap"},
        // "ev" is found among the English–Turkish dictionary's translations.
        {"/en/dictionary/popupdic.aspx?dic=tr-tr&word=evlerimizden", "evlerimizden → ev", nullptr},
        {"/cgi-bin/bis.fcgi?uil=en&term=went&tl=en", "went — past tense of go", "go"},
    };
    for (const Case& c : cases) {
        const PageReply page = Router().serveHttpTarget(QString::fromUtf8(c.address));
        EXPECT_EQ(page.status, 200) << c.address;
        const QString text = Visible(page.body);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << c.address;
        // With no headword given, head is only the opening tag, so any entry matches.
        const QString head = QStringLiteral("<h1 class=\"headword\">") + QString::fromUtf8(c.headword ? c.headword : "");
        const QString body = QString::fromUtf8(page.body);
        EXPECT_TRUE(body.contains(head)) << c.address;
        // The line comes before the entry it introduces.
        EXPECT_LT(body.indexOf(QStringLiteral("class=\"form tip\"")), body.indexOf(head)) << c.address;
        EXPECT_FALSE(body.contains(QStringLiteral("id=\"noentry\""))) << c.address;
    }
}

// For "better" its own entry comes first, then "good", then "well", in the order of its base
// forms.
TEST(ResultPageForms, AnEntryItselfComesFirstThenItsBaseForms)
{
    const QString body = QString::fromUtf8(
        Router().serveHttpTarget(QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-en&word=better")).body);
    const qsizetype own = body.indexOf(QStringLiteral("<h1 class=\"headword\">better"));
    const qsizetype good = body.indexOf(QStringLiteral("<h1 class=\"headword\">good"));
    const qsizetype well = body.indexOf(QStringLiteral("<h1 class=\"headword\">well"));
    ASSERT_GE(own, 0);
    EXPECT_GT(good, own);
    EXPECT_GT(well, good);
    // The form line names only the first base form.
    EXPECT_TRUE(Visible(body.toUtf8()).contains(QStringLiteral("better — comparative of good")));
    // A plain entry gets no form line.
    EXPECT_FALSE(Router()
                     .serveHttpTarget(QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-en&word=peace"))
                     .body.contains("class=\"form tip\""));
}

// Both the English–English and English–Turkish pages must show "Did you mean" with "receive" as a
// link after it.
TEST(ResultPageForms, DidYouMeanBeforeTheNearestWords)
{
    for (const char* address :
         {"/en/dictionary/popupdic.aspx?dic=en-en&word=recieve", "/en/dictionary/popupdic.aspx?dic=en-tr&word=recieve"}) {
        const QString body = QString::fromUtf8(Router().serveHttpTarget(QString::fromLatin1(address)).body);
        EXPECT_TRUE(body.contains(QStringLiteral("id=\"noentry\""))) << address;
        const qsizetype did = body.indexOf(QStringLiteral("id=\"didyoumean\""));
        ASSERT_GE(did, 0) << address;
        EXPECT_TRUE(body.indexOf(QStringLiteral(">receive</a>"), did) > did) << address;
        const qsizetype nearest = body.indexOf(QStringLiteral("id=\"suggestions\""));
        // The nearest-words block is optional, but when it is there it has to follow "Did you
        // mean".
        if (nearest >= 0) {
            EXPECT_GT(nearest, did) << address;
        }
    }
    // A word with no entry and no likely spelling: no "Did you mean".
    EXPECT_FALSE(Router()
                     .serveHttpTarget(QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-en&word=qzxvqzxv"))
                     .body.contains("id=\"didyoumean\""));
}

// With the morphology, "walked" is glossed through its base form. Without it, the word is left
// bracketed as unknown, as in "[walked]".
TEST(ResultPageForms, TheGlossUsesBaseForms)
{
    const QString gloss = WordByWordGloss(Router().library(), QStringLiteral("walked"), QStringLiteral("en"),
                                          QStringLiteral("tr"), Router().morphology());
    EXPECT_FALSE(gloss.startsWith(u'[')) << qPrintable(gloss);
    const QString without =
        WordByWordGloss(Router().library(), QStringLiteral("walked"), QStringLiteral("en"), QStringLiteral("tr"));
    EXPECT_TRUE(without.startsWith(QStringLiteral("[walked]"))) << qPrintable(without);
}
