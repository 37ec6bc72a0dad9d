// The pages' scripts, style sheets and HTML parts come from the files
// compiled into the site; the values put into them cannot break out of their
// place; and every page, as the program's scheme gets it, carries its content
// security policy (no inline code but the page's own, by nonce) with the
// files it is made of.
#include "site/PageFiles.h"
#include "lexicon/DictionaryLibrary.h"
#include "site/Html.h"
#include "site/SiteRouter.h"
#include "site/learn/MyWords.h"
#include "site/news/FeedList.h"
#include "site/news/NewsService.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wm::site;

namespace {

// The text of an attribute value as the browser reads it.
QString Unescaped(QString text)
{
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// The values a page gives its script, as the script reads them.
std::optional<QJsonObject> PageData(const QString& html)
{
    static const QRegularExpression meta(QStringLiteral("<meta id=\"pagedata\" content=\"([^\"]*)\">"));
    const QRegularExpressionMatch m = meta.match(html);
    if (!m.hasMatch())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(Unescaped(m.captured(1)).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    return json.object();
}

}  // namespace

TEST(PageFiles, EveryFileIsCompiledInAndStyleSheetsLoseTheirComments)
{
    const QStringList names = QDir(QStringLiteral(":/wordmere/site/pages")).entryList(QDir::Files);
    for (const char* needed : {"site.css", "news.js", "flashcards.js", "translator.html"})
        EXPECT_TRUE(names.contains(QLatin1String(needed))) << needed;
    for (const QString& name : names) {
        SCOPED_TRACE(qPrintable(name));
        EXPECT_FALSE(PageFile(name).trimmed().isEmpty());
        if (name.endsWith(QLatin1String(".css"))) {
            EXPECT_FALSE(PageFile(name).contains(QLatin1String("/*")));
            EXPECT_FALSE(PageFile(name).contains(QLatin1String("*/")));
        }
    }
    // The site's style sheet starts with a comment in its file.
    EXPECT_TRUE(PageFile(QStringLiteral("site.css")).startsWith(QLatin1String("body{")));
    EXPECT_TRUE(PageFile(QStringLiteral("no-such-file.js")).isEmpty());
}

TEST(PageTemplate, TextIsEscapedMarkupKeptAndEachPlaceFilledOnce)
{
    const QString html = PageTemplate(QStringLiteral("flashcards.html"))
                             .markup(QStringLiteral("intro"), QStringLiteral("<p id=\"intro\">{{done}}</p>"))
                             .text(QStringLiteral("done"), QStringLiteral("<b>\"Done\" & 'gone'</b> {{intro}}"))
                             .toString();
    EXPECT_EQ(html.count(QLatin1String("<p id=\"intro\">{{done}}</p>")), 1) << qPrintable(html);
    EXPECT_TRUE(html.contains(QLatin1String(
        "<p id=\"done\" class=\"tip\" hidden>&lt;b&gt;&quot;Done&quot; &amp; &#39;gone&#39;&lt;/b&gt; {{intro}}</p>")))
        << qPrintable(html);
    EXPECT_FALSE(html.contains(QLatin1String("<b>")));

    // A place left without a value is left empty, not shown as "{{done}}".
    const QString unfilled =
        PageTemplate(QStringLiteral("flashcards.html")).markup(QStringLiteral("intro"), QString()).toString();
    EXPECT_FALSE(unfilled.contains(QLatin1String("{{")));
    EXPECT_TRUE(unfilled.contains(QLatin1String("<p id=\"done\" class=\"tip\" hidden></p>")));
}

TEST(HtmlPage, TheScriptsValuesCannotLeaveTheirAttribute)
{
    const QString hostile = QStringLiteral("\"><script>alert(1)</script><!-- &amp; ' \u2028");
    Page page;
    page.title = QStringLiteral("Test");
    page.data = QJsonObject{{QStringLiteral("text"), hostile}, {QStringLiteral("number"), 7}};
    const QString html = QString::fromUtf8(HtmlPage(page).body);
    EXPECT_FALSE(html.contains(QLatin1String("<script>alert"))) << qPrintable(html);
    EXPECT_FALSE(html.contains(QLatin1String("<!--"))) << qPrintable(html);
    const auto data = PageData(html);
    ASSERT_TRUE(data.has_value()) << qPrintable(html);
    EXPECT_EQ(data->value(QStringLiteral("text")).toString(), hostile);
    EXPECT_EQ(data->value(QStringLiteral("number")).toInt(), 7);
    // Before the script that reads it, which is the page's own.
    page.script = QStringLiteral("var PAGE = 1;");
    const QString withScript = QString::fromUtf8(HtmlPage(page).body);
    EXPECT_LT(withScript.indexOf(QLatin1String("id=\"pagedata\"")), withScript.indexOf(QLatin1String("var PAGE")));

    // No values, no element.
    EXPECT_FALSE(QString::fromUtf8(HtmlPage(QStringLiteral("Plain"), QStringLiteral("<p>x</p>")).body)
                     .contains(QLatin1String("pagedata")));
}

namespace {

// A page of the program's scheme and the page files it is made of.
struct SchemePage {
    const char* address;
    std::vector<const char*> files;
    bool hasData = false;
};

const SchemePage kSchemePages[] = {
    {"wordmere://home/", {"home.html"}},
    {"wordmere://home/en/dictionary/searchbox.aspx", {"searchbox.html", "searchbox.js", "searchbox.css"}},
    {"wordmere://home/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=peace", {}},
    {"wordmere://home/en/dictionary/mywords.aspx", {"mywords.js"}},
    {"wordmere://home/en/dictionary/translator.aspx?lng=1", {"translator.js", "translator.css"}},
    {"wordmere://home/en/dictionary/wordofthedayscript.aspx?size=500", {}},
    {"wordmere://home/en/games/flashcards/flashcards.aspx", {"speech.js", "flashcards.js", "flashcards.css"}, true},
    {"wordmere://home/en/games/games.aspx", {"games.html", "games.js", "games.css"}, true},
    {"wordmere://home/en/games/awwg/popup_highscore.aspx", {"games.html", "games.js", "games.css"}, true},
    {"wordmere://home/en/news/news.aspx", {"news.html", "speech.js", "news.js", "news.css"}, true},
    {"wordmere://home/en/rss-reader/default.aspx", {}},
    {"wordmere://home/en/products/wordmere/wordmere.aspx", {"help.html"}},
    {"wordmere://home/About/VOA.htm", {}},
    {"wordmere://home/en/dictionary468x60.html", {}},
    {"wordmere://babylon/cgi-bin/bis.fcgi?rt=ol&tid=BabylonSearch&mr=11&uil=de&term=haus&tl=en", {}},
    {"wordmere://catalog/", {}},
    {"wordmere://home/no/such/page", {}},
};

}  // namespace

TEST(SchemePages, EveryPageCarriesItsPolicyAndOnlyItsOwnNoncedCode)
{
    QTemporaryDir data;
    SiteRouter router(std::make_shared<DictionaryLibrary>(QStringList{QStringLiteral("/usr/share/dictd")}));
    auto news = std::make_shared<NewsService>(FeedList::PathIn(data.path()), data.path() + QStringLiteral("/cache"));
    news->setFeeds({QStringLiteral("http://127.0.0.1:9/feed.xml")});
    router.setNews(news);
    router.setMyWords(std::make_shared<MyWords>(data.filePath(QStringLiteral("mywords.sqlite"))));

    static const QRegularExpression policyIn(
        QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"([^\"]*)\">"));
    static const QRegularExpression element(QStringLiteral("<(script|style)\\b([^>]*)>"));
    static const QRegularExpression inlineAttribute(QStringLiteral("<[a-z][^>]*\\s(on[a-z]+|style)\\s*="),
                                                    QRegularExpression::CaseInsensitiveOption);
    for (const SchemePage& c : kSchemePages) {
        SCOPED_TRACE(c.address);
        const PageReply reply = router.serveSchemeUrl(QUrl(QString::fromLatin1(c.address)));
        const QString html = QString::fromUtf8(reply.body);
        ASSERT_FALSE(reply.nonce.isEmpty());

        // The policy comes before any script or style, and lets in only the
        // site's own files and what has this page's nonce.
        const QRegularExpressionMatch policy = policyIn.match(html);
        ASSERT_TRUE(policy.hasMatch());
        EXPECT_LT(policy.capturedStart(), html.indexOf(QLatin1String("<style")));
        const QString nonce = QString::fromLatin1(reply.nonce);
        EXPECT_TRUE(policy.captured(1).contains(QStringLiteral("script-src 'self' 'nonce-%1';").arg(nonce)));
        EXPECT_TRUE(policy.captured(1).contains(QStringLiteral("style-src 'self' 'nonce-%1';").arg(nonce)));
        EXPECT_FALSE(policy.captured(1).contains(QLatin1String("unsafe-inline")));
        EXPECT_FALSE(policy.captured(1).contains(QLatin1String("unsafe-eval")));

        for (auto it = element.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            EXPECT_EQ(m.captured(2), QStringLiteral(" nonce=\"") + nonce + u'"') << qPrintable(m.captured(0));
        }
        const QRegularExpressionMatch handler = inlineAttribute.match(html);
        EXPECT_FALSE(handler.hasMatch()) << qPrintable(handler.captured(0));

        // The page is made of its files, whole.
        for (const char* file : c.files) {
            const QString text = PageFile(QString::fromLatin1(file));
            ASSERT_FALSE(text.isEmpty()) << file;
            if (QString::fromLatin1(file).endsWith(QLatin1String(".html")))
                EXPECT_TRUE(html.contains(text.trimmed().left(200))) << file;
            else
                EXPECT_TRUE(html.contains(text)) << file;
        }
        EXPECT_TRUE(html.contains(PageFile(QStringLiteral("site.css"))));
        // Values for the script, where the page has them, are whole JSON.
        if (c.hasData || html.contains(QLatin1String("id=\"pagedata\""))) {
            EXPECT_TRUE(PageData(html).has_value());
        }
        EXPECT_FALSE(html.contains(QLatin1String("{{"))) << "a place of a template was not filled";
    }
}
