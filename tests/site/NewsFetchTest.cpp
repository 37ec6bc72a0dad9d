// The news reader against a local HTTP server: the article list across
// feeds, one article, the copies read when the server is gone, the limits of
// fetching, and the news pages' requests through the site's router.
#include "FeedServer.h"
#include "TestSupport.h"
#include "lexicon/DictionaryLibrary.h"
#include "site/SiteRouter.h"
#include "site/learn/MyWords.h"
#include "site/news/FeedFetcher.h"
#include "site/news/NewsService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wm::site;
using namespace std::chrono_literals;

namespace {

// Each test gets its own local FeedServer and a temporary folder; the feed list and the article
// copies of every NewsService built here live in that folder, so no test sees another's state.
class NewsFetchTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp skips the test body, so no test runs against a server that
        // is not listening.
        ASSERT_TRUE(server.Listen());
        ASSERT_TRUE(dir.isValid());
    }

    // Builds a NewsService whose feed list and cache sit in the temporary folder, turning each
    // path into the local server's address; the service is returned even if setFeeds fails, so the
    // test goes on and reports more.
    std::unique_ptr<NewsService> service(const QStringList& paths)
    {
        auto news = std::make_unique<NewsService>(FeedList::PathIn(dir.path()), dir.path() + QStringLiteral("/cache"));
        QStringList feeds;
        for (const QString& p : paths)
            feeds << server.Url(p);
        EXPECT_TRUE(news->setFeeds(feeds));
        return news;
    }

    // refresh only starts the fetching, so this waits up to 30 seconds for busy to turn false; an
    // ASSERT here ends only this helper, not the calling test.
    static void refreshAll(NewsService& news)
    {
        news.refresh();
        ASSERT_TRUE(wmtest::WaitFor([&] { return !news.busy(); }, 30s));
    }

    // Finds a feed's entry by exact address; with no match it returns an empty object, so later
    // value lookups give empty strings and false.
    static QJsonObject feedState(const QJsonObject& overview, const QString& address)
    {
        for (const auto& f : overview.value("feeds").toArray())
            if (f.toObject().value("address").toString() == address)
                return f.toObject();
        return {};
    }

    // A fresh FeedFetcher per call keeps no state from one case to the next; on timeout the
    // default FetchResult is returned, which then fails the caller's checks on ok.
    FetchResult fetch(const QString& address, const FetchLimits& limits)
    {
        FeedFetcher fetcher;
        fetcher.setLimits(limits);
        std::optional<FetchResult> result;
        fetcher.fetch(QUrl(address), [&](const FetchResult& r) { result = r; });
        EXPECT_TRUE(wmtest::WaitFor([&] { return result.has_value(); }, 30s)) << qPrintable(address);
        return result.value_or(FetchResult{});
    }

    wmtest::FeedServer server;
    QTemporaryDir dir;
};

// Keeps the order of the overview's articles array, which the tests compare as the newest-first
// order.
QStringList titlesOf(const QJsonObject& overview)
{
    QStringList titles;
    for (const auto& a : overview.value("articles").toArray())
        titles << a.toObject().value("title").toString();
    return titles;
}

}  // namespace

// Five feeds are refreshed at once: the broken and missing ones fail, but the others' articles are
// still merged into one list, ordered newest first, with the hostile feed's "Trap" among them.
TEST_F(NewsFetchTest, ArticlesOfAllFeedsNewestFirstAndEachFailureOnItsOwnLine)
{
    auto news = service({"/rss.xml", "/broken.xml", "/atom.xml", "/missing.xml", "/hostile.xml"});
    refreshAll(*news);
    const QJsonObject overview = news->overview();
    EXPECT_EQ(titlesOf(overview), (QStringList{"Episode 12: Weather words", "Leaders meet for peace talks",
                                               "Farmers plant early", "Trap", "Episode 11: Food"}));
    // The newest article comes from the Atom feed, whose title is given as its source and which
    // carries media.
    const QJsonObject first = overview.value("articles").toArray().at(0).toObject();
    EXPECT_EQ(first.value("source").toString(), QStringLiteral("Learning Podcast"));
    EXPECT_TRUE(first.value("media").toBool());

    // A feed that worked has no error and a non-empty fetched time.
    const QJsonObject rss = feedState(overview, server.Url("/rss.xml"));
    EXPECT_TRUE(rss.value("error").toString().isEmpty());
    EXPECT_FALSE(rss.value("fetched").toString().isEmpty());
    // Errors are checked by substring, so only the key part of each message is fixed.
    EXPECT_TRUE(feedState(overview, server.Url("/broken.xml")).value("error").toString().contains("not well-formed XML"));
    EXPECT_TRUE(feedState(overview, server.Url("/missing.xml")).value("error").toString().contains("404"));
}

TEST_F(NewsFetchTest, AnArticleWithItsTextAndEnclosure)
{
    auto news = service({"/rss.xml"});
    refreshAll(*news);
    // With only the RSS feed, the first article in the list is the one whose full text is checked
    // below.
    const QString id = news->overview().value("articles").toArray().at(0).toObject().value("id").toString();
    const auto article = news->article(id);
    ASSERT_TRUE(article.has_value());
    EXPECT_EQ(article->value("title").toString(), QStringLiteral("Leaders meet for peace talks"));
    EXPECT_EQ(article->value("language").toString(), QStringLiteral("en"));
    // The article's markup survives as HTML, not as escaped text.
    EXPECT_TRUE(article->value("html").toString().contains(QStringLiteral("spoke of <b>peace</b>")));
    const QJsonObject enclosure = article->value("enclosures").toArray().at(0).toObject();
    EXPECT_EQ(enclosure.value("url").toString(), server.Url("/audio.wav"));
    EXPECT_EQ(enclosure.value("type").toString(), QStringLiteral("audio/wav"));
    // An unknown id gives an empty optional rather than an error.
    EXPECT_FALSE(news->article(QStringLiteral("no-such-id")).has_value());
}

// The first service refreshes in an inner scope and is destroyed at its end; a second service over
// the same folder must then read the copies left on disk.
TEST_F(NewsFetchTest, CopiesAreReadWhenTheServerIsGone)
{
    QString fetched;
    {
        auto news = service({"/rss.xml", "/atom.xml"});
        refreshAll(*news);
        // The fetched time is kept so it can be checked later: a failed offline refresh must leave
        // it unchanged.
        fetched = feedState(news->overview(), server.Url("/rss.xml")).value("fetched").toString();
        ASSERT_FALSE(fetched.isEmpty());
    }
    // The address is taken while the server still listens.
    const QString rss = server.Url("/rss.xml");
    server.Close();
    // A new start of the program, offline.
    NewsService offline(FeedList::PathIn(dir.path()), dir.path() + QStringLiteral("/cache"));
    // Before any refresh, the copies already give the four articles of the RSS and Atom feeds.
    EXPECT_EQ(titlesOf(offline.overview()).size(), 4);
    refreshAll(offline);
    const QJsonObject overview = offline.overview();
    EXPECT_EQ(titlesOf(overview), (QStringList{"Episode 12: Weather words", "Leaders meet for peace talks",
                                               "Farmers plant early", "Episode 11: Food"}));
    const QJsonObject state = feedState(overview, rss);
    // The failure is recorded, but the time of the last good fetch stays the same.
    EXPECT_EQ(state.value("fetched").toString(), fetched);
    EXPECT_TRUE(state.value("error").toString().contains(QStringLiteral("could not be fetched")))
        << qPrintable(state.value("error").toString());
    // Index 1 in the merged order is the RSS article about peace talks.
    const QString id = overview.value("articles").toArray().at(1).toObject().value("id").toString();
    ASSERT_TRUE(offline.article(id).has_value());
    EXPECT_TRUE(offline.article(id)->value("html").toString().contains(QStringLiteral("peace")));
}

// Each case either succeeds, with a body from the RSS feed, or fails with an error containing its
// expected phrase.
TEST_F(NewsFetchTest, LimitsOfFetching)
{
    FetchLimits limits;
    // 64 × 1024 = 65536 bytes, which the error reports as "64 KB".
    limits.maxBytes = qint64{64} * 1024;
    // 1500 ms appears in the error as "1.5 seconds".
    limits.timeoutMs = 1500;
    // Two redirects pass under this limit of 3; six go beyond it.
    limits.maxRedirects = 3;
    const struct {
        QString address;
        bool ok;
        const char* says;
    } cases[] = {
        {server.Url("/rss.xml"), true, ""},
        {server.Url("/slow.xml"), false, "No answer within 1.5 seconds"},
        {server.Url("/big.xml"), false, "larger than 64 KB"},
        {server.Url("/endless.xml"), false, "larger than 64 KB"},
        {server.Url("/redirect/2"), true, ""},
        {server.Url("/redirect/6"), false, "redirected more than 3 times"},
        {server.Url("/to-file"), false, "not http or https"},
        {QStringLiteral("file:///etc/passwd"), false, "Only http and https"},
        {QStringLiteral("ftp://127.0.0.1/feed.xml"), false, "Only http and https"},
        {QStringLiteral("javascript:alert(1)"), false, "Only http and https"},
    };
    for (const auto& c : cases) {
        const FetchResult r = fetch(c.address, limits);
        EXPECT_EQ(r.ok, c.ok) << qPrintable(c.address) << ": " << qPrintable(r.error);
        // Every successful case ends at the RSS feed, whose title contains "Slow News"; the first
        // 200 bytes of the body are printed if it does not.
        if (c.ok)
            EXPECT_TRUE(r.body.contains("Slow News")) << qPrintable(c.address) << r.body.left(200).constData();
        else
            EXPECT_TRUE(r.error.contains(QLatin1String(c.says))) << qPrintable(c.address) << ": " << qPrintable(r.error);
    }
}

// The second fetch is started from inside the first one's callback on the same fetcher; the raw
// second request must carry no cookie, whatever the first answer set.
TEST_F(NewsFetchTest, NoCookiesKept)
{
    FeedFetcher fetcher;
    int done = 0;
    fetcher.fetch(QUrl(server.Url("/cookie.xml")), [&](const FetchResult&) {
        fetcher.fetch(QUrl(server.Url("/rss.xml")), [&](const FetchResult&) { ++done; });
    });
    // done counts only the inner fetch, so reaching 1 means both have finished.
    ASSERT_TRUE(wmtest::WaitFor([&] { return done == 1; }, 30s));
    ASSERT_EQ(server.Requests().size(), 2);
    // The request is lowercased so a cookie header in any letter case is caught.
    EXPECT_FALSE(server.Requests().at(1).toLower().contains("cookie")) << server.Requests().at(1).constData();
}

TEST_F(NewsFetchTest, NewsPagesThroughTheRouter)
{
    // The meaning look-ups below rely on an en-tr dictionary being found in this folder.
    SiteRouter router(std::make_shared<DictionaryLibrary>(QStringList{QStringLiteral("/usr/share/dictd")}));
    // The unique_ptr from service is turned into a shared_ptr because the router takes shared
    // ownership.
    auto news = std::shared_ptr<NewsService>(service({"/rss.xml"}));
    router.setNews(news);
    auto myWords = std::make_shared<MyWords>(MyWords::PathIn(dir.path()));
    router.setMyWords(myWords);
    // Sends a request to a news page of the router and parses its body as a JSON object; a body
    // that is not JSON gives an empty object.
    const auto get = [&router](const QString& target) {
        const PageReply reply = router.serveSchemeUrl(QUrl(QStringLiteral("wordmere://home/en/news/") + target));
        return std::make_pair(reply.status, QJsonDocument::fromJson(reply.body).object());
    };
    // Every request that changes state must carry the router's action key.
    const QString key = QStringLiteral("&key=") + router.actionKey();

    // The page itself: the feed text reaches its script as JSON only.
    const PageReply page = router.serveSchemeUrl(QUrl(QStringLiteral("wordmere://home/en/News/news.aspx")));
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("Content-Security-Policy"));
    EXPECT_TRUE(page.body.contains("id=\"articletext\""));
    // The old address leads there.
    EXPECT_TRUE(router.serveSchemeUrl(QUrl(QStringLiteral("wordmere://home/en/RSS-reader/default.aspx")))
                    .body.contains("url=../news/news.aspx"));

    // Refreshing needs the page's key.
    get(QStringLiteral("list.aspx?refresh=1&key=wrong"));
    // With the wrong key no refresh starts, so the service is not busy straight away.
    EXPECT_FALSE(news->busy());
    get(QStringLiteral("list.aspx?refresh=1") + key);
    ASSERT_TRUE(wmtest::WaitFor([&] { return !news->busy(); }, 30s));
    const auto [status, list] = get(QStringLiteral("list.aspx"));
    EXPECT_EQ(status, 200);
    // The RSS feed alone gives two articles.
    ASSERT_EQ(list.value("articles").toArray().size(), 2);
    const QString id = list.value("articles").toArray().at(0).toObject().value("id").toString();
    EXPECT_EQ(get(QStringLiteral("article.aspx?id=") + id).second.value("title").toString(),
              QStringLiteral("Leaders meet for peace talks"));
    EXPECT_EQ(get(QStringLiteral("article.aspx?id=nothing")).first, 404);

    // Editing the list.
    const QString hostile = QString::fromLatin1(QUrl::toPercentEncoding(server.Url("/hostile.xml")));
    // A wrong key is rejected with 400 before the list is touched.
    EXPECT_EQ(get(QStringLiteral("feeds.aspx?add=") + hostile + QStringLiteral("&key=wrong")).first, 400);
    auto [added, addedJson] = get(QStringLiteral("feeds.aspx?add=") + hostile + key);
    EXPECT_EQ(added, 200);
    EXPECT_EQ(addedJson.value("feeds").toArray().size(), 2);
    // A file: address is rejected when it is added, not only when it is fetched.
    EXPECT_EQ(get(QStringLiteral("feeds.aspx?add=file%3A%2F%2F%2Fetc%2Fpasswd") + key).first, 400);
    EXPECT_EQ(get(QStringLiteral("feeds.aspx?add=") + hostile + key).first, 400);  // already there
    get(QStringLiteral("feeds.aspx?up=") + hostile + key);
    // up moves the hostile feed ahead of the RSS feed; down moves it back.
    EXPECT_EQ(news->feeds(), (QStringList{server.Url("/hostile.xml"), server.Url("/rss.xml")}));
    get(QStringLiteral("feeds.aspx?down=") + hostile + key);
    EXPECT_EQ(news->feeds(), (QStringList{server.Url("/rss.xml"), server.Url("/hostile.xml")}));
    get(QStringLiteral("feeds.aspx?remove=") + hostile + key);
    EXPECT_EQ(news->feeds(), (QStringList{server.Url("/rss.xml")}));
    // After the edits, the feed list saved on disk equals the one in memory.
    EXPECT_EQ(FeedList(FeedList::PathIn(dir.path())).load(), news->feeds());

    // A word's meaning: the dictionary look-up with base forms, not recorded.
    const auto [found, meaning] = get(QStringLiteral("meaning.aspx?dic=en-tr&word=mice"));
    EXPECT_EQ(found, 200);
    EXPECT_TRUE(meaning.value("found").toBool());
    EXPECT_TRUE(meaning.value("html").toString().contains(QStringLiteral("mice — plural of <a href=\"popupdic.aspx?")));
    EXPECT_TRUE(meaning.value("html").toString().contains(QStringLiteral(">mouse</a>")));
    EXPECT_TRUE(meaning.value("html").toString().contains(QStringLiteral("headword")));
    // Looking up a meaning records nothing; value_or(-1) makes a failed read fail this check.
    EXPECT_EQ(myWords->size().value_or(-1), 0);
    EXPECT_EQ(get(QStringLiteral("addword.aspx?dic=en-tr&word=mice&key=wrong")).first, 400);
    const auto [addStatus, addJson] = get(QStringLiteral("addword.aspx?dic=en-tr&word=mice") + key);
    EXPECT_EQ(addStatus, 200) << qPrintable(addJson.value("message").toString());
    const auto words = myWords->list();
    ASSERT_TRUE(words.has_value());
    ASSERT_EQ(words->size(), 1u);
    EXPECT_EQ(words->front().word, QStringLiteral("mice"));
    EXPECT_FALSE(words->front().meaning.isEmpty());
    // A word the dictionary does not know is not added.
    EXPECT_EQ(get(QStringLiteral("addword.aspx?dic=en-tr&word=qxzvbn") + key).first, 400);

    // A word added with the sentence it was met in keeps it, markup and all, as text.
    const QString sentence = QStringLiteral("The <b>cats</b> & \"dogs\" chased the mice.");
    const auto [withStatus, withJson] = get(QStringLiteral("addword.aspx?dic=en-tr&word=cats&sentence=") +
                                            QString::fromLatin1(QUrl::toPercentEncoding(sentence)) + key);
    EXPECT_EQ(withStatus, 200) << qPrintable(withJson.value("message").toString());
    EXPECT_EQ(withJson.value("message").toString(), "Added to My words with its sentence: cats");
    const auto cats = myWords->find(QStringLiteral("cats"), QStringLiteral("en-tr"));
    ASSERT_TRUE(cats);
    EXPECT_EQ(cats->sentence, sentence);
    // One beyond what the list keeps is left out; the word is added all the same.
    const auto [longStatus, longJson] =
        get(QStringLiteral("addword.aspx?dic=en-tr&word=dogs&sentence=") + QString(MyWords::kMaxSentence + 1, u'a') + key);
    EXPECT_EQ(longStatus, 200);
    EXPECT_EQ(longJson.value("message").toString(), "Added to My words: dogs");
}

// A router with no news service still serves the page, which points to the --data option, while
// the list request gives 404.
TEST(NewsPages, WithoutFeedsThePageSaysSo)
{
    SiteRouter router(std::make_shared<DictionaryLibrary>(QStringList{}));
    const PageReply page = router.serveHttpTarget(QStringLiteral("/en/news/news.aspx"));
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("--data FOLDER"));
    EXPECT_EQ(router.serveHttpTarget(QStringLiteral("/en/news/list.aspx")).status, 404);
}
