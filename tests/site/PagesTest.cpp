// The site's pages, answered from the installed dictionaries through the
// router, as the program's scheme and the HTTP server ask for them.
#include "lexicon/DictionaryLibrary.h"
#include "site/SiteRouter.h"
#include "site/ToolPages.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wm::site;

namespace {

// A single library over the system dictd folder, shared by every test through the static. These
// tests therefore depend on the dictionaries installed there.
std::shared_ptr<DictionaryLibrary> Installed()
{
    static auto library = std::make_shared<DictionaryLibrary>(QStringList{QStringLiteral("/usr/share/dictd")});
    return library;
}

// Status, MIME type and body of one reply, with the bytes decoded as UTF-8.
struct Answer {
    int status;
    QString mime;
    QString body;
};

// Addresses starting with '/' are served as HTTP targets; anything else is parsed as a URL of the
// program's scheme. The router is a static built once, and each call sets the same fixed day
// again, so the words of the day are the same across calls and tests.
Answer Get(const QString& address)
{
    static SiteRouter router(Installed());
    router.setToday([] { return QDate(2024, 3, 1); });
    const PageReply page = address.startsWith(u'/') ? router.serveHttpTarget(address) : router.serveSchemeUrl(QUrl(address));
    return {page.status, QString::fromUtf8(page.mimeType), QString::fromUtf8(page.body)};
}

// The text of the page's <main>, tags removed: what the reader sees.
QString Visible(const QString& html)
{
    // Keeps the text between the first <main> and the following </main>, then removes every tag.
    // Entities such as &amp; are left as they are.
    QString main = html.section(QStringLiteral("<main>"), 1).section(QStringLiteral("</main>"), 0, 0);
    main.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return main;
}

using wmtest::WithoutNonce;

}  // namespace

TEST(ResultPage, EnglishTurkishPeaceGivesBaris)
{
    const Answer a = Get(QStringLiteral("wordmere://home/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=peace"));
    EXPECT_EQ(a.status, 200);
    EXPECT_TRUE(a.body.contains(QStringLiteral("<h1 class=\"headword\">peace")));
    // The pronunciation has to appear in the page, not only the translation.
    EXPECT_TRUE(a.body.contains(QStringLiteral("/pˈiːs/")));
    EXPECT_TRUE(Visible(a.body).contains(QStringLiteral("barış")));
}

TEST(ResultPage, TurkishEnglishBarisFindsPeaceByReadingBackwards)
{
    // Two percent-encoded spellings of the same word, one lower case and one upper case. Both must
    // reach the English headword "peace".
    for (const QString& word : {QStringLiteral("bar%C4%B1%C5%9F"), QStringLiteral("BARI%C5%9E")}) {
        const Answer a = Get(QStringLiteral("/en/dictionary/popupdic.aspx?dic=tr-en&lng=1&word=") + word);
        EXPECT_EQ(a.status, 200);
        EXPECT_TRUE(a.body.contains(QStringLiteral("<h1 class=\"headword\">peace<"))) << qPrintable(word);
        // Related links point at further results and stay beside the page.
        EXPECT_FALSE(a.body.contains(QStringLiteral("href=\"/"))) << "links must be relative";
    }
}

TEST(ResultPage, EnglishEnglishFromWordNet)
{
    const Answer a = Get(QStringLiteral("wordmere://home/en/dictionary/popupdic.aspx?dic=en-en&lng=1&word=peace"));
    EXPECT_TRUE(Visible(a.body).contains(QStringLiteral("the state prevailing during the absence of war")));
    // Part-of-speech headings come from the WordNet entry.
    EXPECT_TRUE(a.body.contains(QStringLiteral("<h2 class=\"pos\">noun</h2>")));
    // WordNet's own cross references: links without the "&lng=1" marker.
    EXPECT_TRUE(a.body.contains(QStringLiteral("href=\"popupdic.aspx?dic=en-en&amp;word=war\"")));
    // Letter case does not matter when there is no exact headword.
    EXPECT_TRUE(Visible(Get(QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-en&word=PEACE")).body)
                    .contains(QStringLiteral("absence of war")));
}

// "peacx" has no entry, so the page shows the no-entry notice and a list of nearby headwords. The
// suggestion link keeps lng=1 from the request.
TEST(ResultPage, NoEntryListsNearestHeadwords)
{
    const Answer a = Get(QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-en&lng=1&word=peacx"));
    EXPECT_EQ(a.status, 200);
    EXPECT_TRUE(a.body.contains(QStringLiteral("id=\"noentry\"")));
    EXPECT_TRUE(a.body.contains(QStringLiteral("id=\"suggestions\"")));
    EXPECT_TRUE(a.body.contains(QStringLiteral(">peace</a>")));
    EXPECT_TRUE(a.body.contains(QStringLiteral("popupdic.aspx?dic=en-en&amp;lng=1&amp;word=peace\"")));
}

// With no tr-tr dictionary installed, the page says so and still shows the tr-en result for the
// word.
TEST(ResultPage, TurkishTurkishSaysSoAndShowsTurkishEnglish)
{
    const Answer a = Get(QStringLiteral("/en/dictionary/popupdic.aspx?dic=tr-tr&lng=1&word=bar%C4%B1%C5%9F"));
    EXPECT_TRUE(a.body.contains(QStringLiteral("id=\"notrtr\"")));
    EXPECT_TRUE(Visible(a.body).contains(QStringLiteral("No Turkish monolingual dictionary is installed")));
    EXPECT_TRUE(a.body.contains(QStringLiteral("<h1 class=\"headword\">peace<")));
}

TEST(ResultPage, SearchBoxAddressAnswersToo)
{
    // dictionary.aspx, the address the search box submits to, gives the same result as
    // popupdic.aspx.
    const Answer a = Get(QStringLiteral("/en/dictionary/dictionary.aspx?dic=en-tr&word=peace"));
    EXPECT_EQ(a.status, 200);
    EXPECT_TRUE(Visible(a.body).contains(QStringLiteral("barış")));
}

TEST(Pages, BadOrMissingKeysGiveClearPages)
{
    struct Case {
        const char* address;
        const char* says;
    } cases[] = {
        {"/en/dictionary/popupdic.aspx", "Unknown dictionary type"},
        {"/en/dictionary/popupdic.aspx?dic=xx-yy&word=a", "Unknown dictionary type"},
        {"/en/dictionary/popupdic.aspx?dic=en-en", "Type a word"},
        {"/en/dictionary/popupdic.aspx?dic=en-en&word=%20%20", "Type a word"},
        {"/cgi-bin/bis.fcgi?rt=ol&tid=BabylonSearch&mr=11&uil=&term=haus&tl=fr", "No language was chosen"},
        {"/cgi-bin/bis.fcgi?rt=ol&tid=BabylonSearch&mr=11&uil=de&term=haus&tl=qq", "Unknown language code"},
        {"/cgi-bin/bis.fcgi?rt=ol&tid=BabylonSearch&mr=11&uil=de&term=&tl=fr", "Type a word"},
        {"/cgi-bin/bis.fcgi", "No language was chosen"},
    };
    for (const Case& c : cases) {
        const Answer a = Get(QString::fromLatin1(c.address));
        EXPECT_EQ(a.status, 400) << c.address;
        EXPECT_TRUE(a.body.contains(QString::fromLatin1(c.says))) << c.address;
    }
    const Answer missing = Get(QStringLiteral("/en/no/such/page.aspx"));
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(missing.body.contains(QStringLiteral("Page not found")));
    // An unknown host gives 404, and so does a page that exists on the home host but is asked for
    // on the babylon host.
    EXPECT_EQ(Get(QStringLiteral("wordmere://elsewhere/")).status, 404);
    EXPECT_EQ(Get(QStringLiteral("wordmere://babylon/en/dictionary/searchbox.aspx")).status, 404);
}

TEST(Pages, WordsFromTheAddressAreEscaped)
{
    // A percent-encoded script element followed by a double and a single quote. Every address that
    // echoes it must show it escaped and must not fail with a server error.
    const QString evil = QStringLiteral("%3Cscript%3Ealert(1)%3C%2Fscript%3E%22%27");
    const QString addresses[] = {
        QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-en&word=") + evil,
        QStringLiteral("/en/dictionary/popupdic.aspx?dic=tr-en&word=") + evil,
        QStringLiteral("/en/dictionary/popupdic.aspx?dic=") + evil + QStringLiteral("&word=x"),
        QStringLiteral("/cgi-bin/bis.fcgi?rt=ol&uil=de&term=") + evil + QStringLiteral("&tl=fr"),
        QStringLiteral("/cgi-bin/bis.fcgi?rt=ol&uil=") + evil + QStringLiteral("&term=x&tl=fr"),
        QStringLiteral("/en/") + evil,
    };
    for (const QString& address : addresses) {
        const Answer a = Get(address);
        EXPECT_FALSE(a.body.contains(QStringLiteral("<script>alert"))) << qPrintable(address);
        EXPECT_TRUE(a.body.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;"))) << qPrintable(address);
        EXPECT_LT(a.status, 500);
    }
}

TEST(BabylonPage, DirectPairAndPairThroughEnglish)
{
    // German to French is a direct pair, so no note about a route through English is expected.
    const Answer direct =
        Get(QStringLiteral("wordmere://babylon/cgi-bin/bis.fcgi?rt=ol&tid=BabylonSearch&mr=11&uil=de&term=haus&tl=fr"));
    EXPECT_EQ(direct.status, 200);
    EXPECT_TRUE(direct.body.contains(QStringLiteral("<h1 class=\"headword\">Haus")));
    EXPECT_TRUE(Visible(direct.body).contains(QStringLiteral("maison")));
    EXPECT_FALSE(direct.body.contains(QStringLiteral("id=\"via\"")));

    // Arabic to Turkish: no such dictionary, so Arabic–English then English–Turkish.
    const Answer via = Get(QStringLiteral("/cgi-bin/bis.fcgi?rt=ol&tid=BabylonSearch&mr=11&uil=ar&term=") +
                           QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("مساعد"))) + QStringLiteral("&tl=tr"));
    EXPECT_EQ(via.status, 200);
    EXPECT_TRUE(via.body.contains(QStringLiteral("id=\"via\"")));
    EXPECT_TRUE(Visible(via.body).contains(QStringLiteral("through English")));
    EXPECT_TRUE(via.body.contains(QStringLiteral("freedict-eng-tur")));

    // No dictionary is found for zhs, so the page shows the missing-dictionary notice.
    const Answer chinese = Get(QStringLiteral("/cgi-bin/bis.fcgi?rt=ol&uil=zhs&term=x&tl=tr"));
    EXPECT_TRUE(chinese.body.contains(QStringLiteral("id=\"missing\"")));
}

TEST(SearchBoxPage, MeetsItsContract)
{
    const Answer a = Get(QStringLiteral("wordmere://home/en/dictionary/searchbox.aspx"));
    // Element ids and function names that the search box page must contain.
    for (const char* id : {"txtSearch", "enen", "entr", "tren", "trtr"})
        EXPECT_TRUE(a.body.contains(QStringLiteral("id=\"%1\"").arg(QLatin1String(id)))) << id;
    EXPECT_TRUE(a.body.contains(QStringLiteral("function lookup()")));
    EXPECT_TRUE(a.body.contains(QStringLiteral("\"dictionary.aspx?dic=\"")));
    // Submitting the form runs lookup().
    EXPECT_TRUE(a.body.contains(QStringLiteral("<form id=\"searchform\">")));
    EXPECT_TRUE(a.body.contains(QStringLiteral("getElementById(\"searchform\").addEventListener(\"submit\"")));
}

TEST(ToolPages, TranslatorAndGloss)
{
    const Answer page = Get(QStringLiteral("wordmere://home/en/dictionary/translator.aspx?lng=1"));
    for (const char* id : {"txtsource", "txtresult", "lngsource", "lngtarget", "btnTranslate"})
        EXPECT_TRUE(page.body.contains(QStringLiteral("id=\"%1\"").arg(QLatin1String(id)))) << id;
    EXPECT_TRUE(Visible(page.body).contains(QStringLiteral("gloss")));

    // The gloss is JSON. Its first line replaces each word in turn and puts brackets around a word
    // with no entry. The lines after it list each word with its translations, or "(no entry)".
    const Answer json = Get(QStringLiteral("/en/dictionary/gloss.aspx?from=en&to=tr&text=Peace%20and%20qwzx"));
    EXPECT_EQ(json.status, 200);
    EXPECT_TRUE(json.mime.startsWith(QStringLiteral("application/json")));
    const QString gloss = QJsonDocument::fromJson(json.body.toUtf8()).object().value(QStringLiteral("gloss")).toString();
    const QString firstLine = gloss.section(u'\n', 0, 0);
    EXPECT_TRUE(firstLine.startsWith(QStringLiteral("huzur "))) << qPrintable(gloss);
    EXPECT_TRUE(firstLine.endsWith(QStringLiteral("[qwzx]"))) << qPrintable(gloss);
    EXPECT_TRUE(gloss.contains(QStringLiteral("Peace: huzur, sükun, rahat, barış"))) << qPrintable(gloss);
    EXPECT_TRUE(gloss.contains(QStringLiteral("qwzx: (no entry)")));

    // The same source and target language return the text unchanged. An unknown code gives a
    // message asking for two languages.
    EXPECT_EQ(WordByWordGloss(*Installed(), QStringLiteral("same"), QStringLiteral("en"), QStringLiteral("en")), "same");
    EXPECT_TRUE(WordByWordGloss(*Installed(), QStringLiteral("x"), QStringLiteral("zz"), QStringLiteral("en"))
                    .startsWith(QStringLiteral("Choose two languages")));
}

TEST(ToolPages, WordsOfTheDayFollowTheDate)
{
    // Two requests on the same day differ only in their nonce. The page has five words, and
    // size=500 becomes the max-width.
    const Answer first = Get(QStringLiteral("/en/dictionary/wordofthedayscript.aspx?size=500"));
    const Answer again = Get(QStringLiteral("/en/dictionary/wordofthedayscript.aspx?size=500"));
    EXPECT_EQ(WithoutNonce(first.body), WithoutNonce(again.body));
    EXPECT_EQ(first.body.count(QStringLiteral("class=\"word tip\"")), 5);
    EXPECT_TRUE(first.body.contains(QStringLiteral("2024-03-01")));
    EXPECT_TRUE(first.body.contains(QStringLiteral("max-width:500px")));

    // A second router set one day later, which also shows that a size that is not a number is
    // accepted. Once the dates are removed, its visible words must differ from the first day's.
    SiteRouter other(Installed());
    other.setToday([] { return QDate(2024, 3, 2); });
    const QString nextDay =
        QString::fromUtf8(other.serveHttpTarget(QStringLiteral("/en/dictionary/wordofthedayscript.aspx?size=x")).body);
    EXPECT_NE(Visible(nextDay).remove(QStringLiteral("2024-03-02")),
              Visible(first.body).remove(QStringLiteral("2024-03-01")));
}

TEST(ToolPages, GamesCarryTheirWordsSafely)
{
    for (const char* address :
         {"/en/games/flashcards/flashcards.aspx", "/en/games/games.aspx", "/en/games/awwg/popup_highscore.aspx"}) {
        const Answer a = Get(QString::fromLatin1(address));
        EXPECT_EQ(a.status, 200) << address;
        // The words travel as JSON in an attribute of the head, escaped:
        // nothing in them can end it, or start markup or script.
        static const QRegularExpression data(QStringLiteral("<meta id=\"pagedata\" content=\"([^\"<>]*)\">"));
        const QRegularExpressionMatch m = data.match(a.body);
        ASSERT_TRUE(m.hasMatch()) << address;
        const QString json = m.captured(1)
                                 .replace(QLatin1String("&quot;"), QLatin1String("\""))
                                 .replace(QLatin1String("&amp;"), QLatin1String("&"));
        const QJsonArray words = QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("words")).toArray();
        ASSERT_FALSE(words.isEmpty()) << address;
        // words is an array of arrays, and the first element of the first entry must be a
        // non-empty string.
        EXPECT_FALSE(words.first().toArray().first().toString().isEmpty()) << address;
    }
    EXPECT_TRUE(Get(QStringLiteral("/en/games/games.aspx")).body.contains(QStringLiteral("localStorage")));
}

TEST(InfoPages, VersionHelpBannerAndOfflinePages)
{
    const Answer version = Get(QStringLiteral("wordmere://home/About/VOA.htm"));
    // The version page must contain the version marker.
    EXPECT_TRUE(version.body.contains(QStringLiteral("wordmereversion=16")));

    EXPECT_TRUE(Visible(Get(QStringLiteral("/en/products/wordmere/wordmere.aspx")).body)
                    .contains(QStringLiteral("Hold the left Ctrl key and press C twice")));
    const Answer banner = Get(QStringLiteral("wordmere://home/en/dictionary468x60.html"));
    EXPECT_TRUE(banner.body.contains(QStringLiteral("id=\"tip\"")));
    // The banner is a bare fragment with a tip and no site header.
    EXPECT_FALSE(banner.body.contains(QStringLiteral("<header>")));

    // Pages that need a network are answered with an offline notice and status 200, on both the
    // scheme and the HTTP path.
    for (const char* address :
         {"wordmere://home/en/video/videolessons.aspx?cp=1&word=voa&author=VOALearningEnglish&s=published",
          "wordmere://home/en/vocabulary/esl-gre-gmat-toefl-uds-kpds-ielts-vocabulary.aspx",
          "wordmere://home/en/products/wordmerepro/wordmerepro.aspx",
          "wordmere://home/en/affiliates/att_natural_voices/att_natural_voices.aspx",
          "wordmere://catalog/listproducts.aspx?dk=lingvosoft&s=3", "/catalog/listproducts.aspx?dk=lingvosoft&s=3"}) {
        const Answer a = Get(QString::fromLatin1(address));
        EXPECT_EQ(a.status, 200) << address;
        EXPECT_TRUE(a.body.contains(QStringLiteral("id=\"offline\""))) << address;
    }
    const Answer home = Get(QStringLiteral("wordmere://home"));
    EXPECT_EQ(home.status, 200);
    // The home page links to the search box with a relative address.
    EXPECT_TRUE(home.body.contains(QStringLiteral("href=\"en/dictionary/searchbox.aspx\"")));
}

TEST(MissingDictionaries, ClearPagesNotCrashes)
{
    QTemporaryDir empty;
    // A library over an empty folder. Each page that needs a dictionary must still answer 200 and
    // explain that one is missing.
    SiteRouter router(std::make_shared<DictionaryLibrary>(QStringList{empty.path()}));
    for (const char* address :
         {"/en/dictionary/popupdic.aspx?dic=en-en&word=peace", "/en/dictionary/popupdic.aspx?dic=en-tr&word=peace",
          "/en/dictionary/popupdic.aspx?dic=tr-en&word=peace", "/cgi-bin/bis.fcgi?uil=de&term=haus&tl=fr",
          "/en/dictionary/wordofthedayscript.aspx?size=500", "/en/games/flashcards/flashcards.aspx"}) {
        const PageReply page = router.serveHttpTarget(QString::fromLatin1(address));
        EXPECT_EQ(page.status, 200) << address;
        EXPECT_TRUE(page.body.contains("id=\"missing\"") || page.body.contains("No dictionary")) << address;
    }

    // A damaged dictionary beside good ones: its index is read, its text is not.
    QFile index(empty.filePath("wn.index"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // One index entry named peace. Its position and length, in the dictd index format, reach past
    // the five bytes written to wn.dict. The page is expected to report this rather than read past
    // the end.
    index.write("peace\tA\tZZ\n");
    index.close();
    QFile data(empty.filePath("wn.dict"));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write("short");
    data.close();
    SiteRouter damaged(std::make_shared<DictionaryLibrary>(QStringList{empty.path()}));
    const PageReply page = damaged.serveHttpTarget(QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-en&word=peace"));
    EXPECT_EQ(page.status, 200);
    // The test expects this file pair, named wn, to serve en-en.
    EXPECT_TRUE(page.body.contains("<b>wn</b> is damaged: its index points past the end of its text"));
}

TEST(DictionaryLibrary, EarlierFolderWins)
{
    QTemporaryDir mine;
    // The tur-eng files are copied under the eng-tur name into a folder listed before the system
    // one.
    QFile::copy(QStringLiteral("/usr/share/dictd/freedict-tur-eng.index"), mine.filePath("freedict-eng-tur.index"));
    QFile::copy(QStringLiteral("/usr/share/dictd/freedict-tur-eng.dict.dz"), mine.filePath("freedict-eng-tur.dict.dz"));
    DictionaryLibrary library({mine.path(), QStringLiteral("/usr/share/dictd")});
    Dictionary* d = library.find(QStringLiteral("eng"), QStringLiteral("tur"));
    ASSERT_TRUE(d);
    // The copy has Turkish headwords, so an English lookup in it finds nothing. That shows the
    // earlier folder's file is the one used. WordNet is still found in the later folder.
    EXPECT_TRUE(d->lookup(QStringLiteral("peace")).empty());  // the copy in the first folder is the one used
    EXPECT_TRUE(library.wordNet());
}
