// A refreshed feed is parsed, sanitised and copied to disk on the news
// service's worker: wordmere-site's server, in this process, keeps answering
// pages meanwhile, and the feeds' state changes only once the worker hands
// its result back. The worker's gate holds the reading back for as long as a
// test likes, so nothing here depends on timing.
#include "FeedServer.h"
#include "HttpTestClient.h"
#include "TestSupport.h"
#include "WorkGate.h"

#include "lexicon/DictionaryLibrary.h"
#include "site/HttpAccess.h"
#include "site/HttpServer.h"
#include "site/SiteRouter.h"
#include "site/news/NewsService.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;
using wm::site::DictionaryLibrary;
using wm::site::FeedList;
using wm::site::HttpServer;
using wm::site::NewsService;
using wm::site::SiteRouter;
using wmtest::Client;
using wmtest::Gate;

QJsonObject FeedState(const QJsonObject& overview, const QString& address)
{
    for (const auto& f : overview.value("feeds").toArray())
        if (f.toObject().value("address").toString() == address)
            return f.toObject();
    return {};
}

QStringList Titles(const QJsonObject& overview)
{
    QStringList titles;
    for (const auto& a : overview.value("articles").toArray())
        titles << a.toObject().value("title").toString();
    return titles;
}

class NewsWorkTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(feeds.Listen());
        ASSERT_TRUE(dir.isValid());
        news = std::make_shared<NewsService>(FeedList::PathIn(dir.path()), dir.path() + QStringLiteral("/cache"));
        ASSERT_TRUE(news->setFeeds({rss(), feeds.Url("/broken.xml"), atom(), feeds.Url("/missing.xml")}));
        news->work().setGate([this] { gate.pass(); });
        QObject::connect(news.get(), &NewsService::fetched, [this](const QString& address) { ended << address; });
        router = std::make_shared<SiteRouter>(std::make_shared<DictionaryLibrary>(QStringList{dir.path()}));
        router->setNews(news);
        server = std::make_unique<HttpServer>(*router, token);
        ASSERT_TRUE(server->listen(0));
    }
    void TearDown() override
    {
        gate.open();
        server.reset();
        router.reset();
        news.reset();
    }

    QString rss() const { return feeds.Url("/rss.xml"); }
    QString atom() const { return feeds.Url("/atom.xml"); }

    std::unique_ptr<Client> get(const QByteArray& target)
    {
        const QByteArray port = QByteArray::number(server->port());
        return std::make_unique<Client>(server->port(), "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                                                            "\r\nCookie: " + wm::site::AccessCookieName(server->port()) +
                                                            '=' + token + "\r\n\r\n");
    }
    std::unique_ptr<Client> answered(const QByteArray& target)
    {
        auto client = get(target);
        EXPECT_TRUE(wmtest::WaitFor([&] { return client->closed; })) << target.constData();
        return client;
    }
    QByteArray refreshTarget() const { return "/en/news/list.aspx?refresh=1&key=" + router->actionKey().toLatin1(); }

    // Starts a refresh through the page and waits until the three feeds that
    // came (the fourth is missing) are with the worker, the first held at
    // its gate.
    void refreshAndHold()
    {
        auto refresh = answered(refreshTarget());
        EXPECT_EQ(refresh->status(), 200);
        EXPECT_TRUE(refresh->json().value("busy").toBool()) << refresh->body().constData();
        ASSERT_TRUE(wmtest::WaitFor([&] { return gate.waiting() == 1; })) << "the feed is read on the worker";
        ASSERT_TRUE(wmtest::WaitFor([&] { return news->work().load() == 3; }));
        ASSERT_TRUE(wmtest::WaitFor([&] { return ended.contains(feeds.Url("/missing.xml")); }));
    }

    wmtest::FeedServer feeds;
    QTemporaryDir dir;
    const QByteArray token = "0123456789abcdef0123456789abcdef";
    Gate gate;
    QStringList ended;
    std::shared_ptr<NewsService> news;
    std::shared_ptr<SiteRouter> router;
    std::unique_ptr<HttpServer> server;
};

TEST_F(NewsWorkTest, PagesAreAnsweredWhileAFeedIsReadAndItsStateChangesOnlyWhenReleased)
{
    ASSERT_NO_FATAL_FAILURE(refreshAndHold());
    for (const QByteArray target : {"/", "/en/dictionary/searchbox.aspx", "/en/news/news.aspx"}) {
        SCOPED_TRACE(target.constData());
        EXPECT_EQ(answered(target)->status(), 200);
    }
    // Meanwhile the page sees the feeds still fetching, and the one that
    // could not be fetched says so.
    const QJsonObject during = answered("/en/news/list.aspx")->json();
    EXPECT_TRUE(during.value("busy").toBool());
    EXPECT_TRUE(Titles(during).isEmpty());
    EXPECT_TRUE(FeedState(during, rss()).value("fetching").toBool());
    EXPECT_TRUE(FeedState(during, atom()).value("fetching").toBool());
    EXPECT_TRUE(FeedState(during, feeds.Url("/missing.xml")).value("error").toString().contains("404"));
    EXPECT_EQ(ended, QStringList{feeds.Url("/missing.xml")});
    EXPECT_FALSE(QFile::exists(news->cache().fileFor(rss())));
    // A second refresh while they are read fetches nothing again.
    const qsizetype requests = feeds.Requests().size();
    EXPECT_TRUE(answered(refreshTarget())->json().value("busy").toBool());
    ASSERT_TRUE(wmtest::WaitFor([&] { return feeds.Requests().size() > requests; }));
    wmtest::Pump(200ms);
    EXPECT_EQ(feeds.Requests().size(), requests + 1) << "only the missing feed is asked for again";

    gate.open();
    ASSERT_TRUE(wmtest::WaitFor([&] { return !news->busy(); }));
    const QJsonObject after = answered("/en/news/list.aspx")->json();
    EXPECT_FALSE(after.value("busy").toBool());
    EXPECT_EQ(Titles(after), (QStringList{"Episode 12: Weather words", "Leaders meet for peace talks", "Farmers plant early",
                                          "Episode 11: Food"}));
    for (const QString& address : {rss(), atom()}) {
        SCOPED_TRACE(address.toStdString());
        const QJsonObject state = FeedState(after, address);
        EXPECT_TRUE(state.value("error").toString().isEmpty());
        EXPECT_FALSE(state.value("fetched").toString().isEmpty());
        EXPECT_TRUE(state.value("copied").toBool());
        EXPECT_FALSE(state.value("fetching").toBool());
    }
    EXPECT_EQ(FeedState(after, rss()).value("title").toString(), QStringLiteral("Slow News & Views"));
    EXPECT_EQ(FeedState(after, atom()).value("title").toString(), QStringLiteral("Learning Podcast"));
    EXPECT_TRUE(FeedState(after, feeds.Url("/broken.xml")).value("error").toString().contains("not well-formed XML"));
    EXPECT_EQ(ended.size(), 5) << qPrintable(ended.join(u' '));
    EXPECT_EQ(news->work().load(), 0);

    // The article, sanitised on the worker, is what the page is given.
    const QString id = after.value("articles").toArray().at(1).toObject().value("id").toString();
    const QJsonObject article = answered("/en/news/article.aspx?id=" + id.toLatin1())->json();
    EXPECT_TRUE(article.value("html").toString().contains(QStringLiteral("spoke of <b>peace</b>")));

    // The copies the worker wrote are what a later, offline start reads.
    NewsService offline(FeedList::PathIn(dir.path()), dir.path() + QStringLiteral("/cache"));
    const QJsonObject copied = offline.overview();
    EXPECT_EQ(Titles(copied), Titles(after));
    EXPECT_EQ(FeedState(copied, rss()).value("fetched"), FeedState(after, rss()).value("fetched"));
}

TEST_F(NewsWorkTest, ANewsPageClosedWhileAFeedIsReadCostsNothing)
{
    ASSERT_NO_FATAL_FAILURE(refreshAndHold());
    // The page polls the list and goes before its answer is read.
    auto gone = get("/en/news/list.aspx");
    ASSERT_TRUE(wmtest::WaitFor([&] { return gone->sent; }));
    gone->socket.abort();
    gone.reset();
    wmtest::Pump(100ms);

    gate.open();
    ASSERT_TRUE(wmtest::WaitFor([&] { return !news->busy() && news->work().load() == 0; }));
    // The page opened again finds the feeds read.
    EXPECT_EQ(Titles(answered("/en/news/list.aspx")->json()).size(), 4);
}

TEST_F(NewsWorkTest, TheServiceMayGoWhileAFeedIsRead)
{
    ASSERT_NO_FATAL_FAILURE(refreshAndHold());
    server.reset();
    router.reset();
    ASSERT_EQ(news.use_count(), 1);
    // The service waits for the feed being read as it goes: let it go meanwhile.
    std::thread opener([this] {
        std::this_thread::sleep_for(100ms);
        gate.open();
    });
    news.reset();
    opener.join();
    // The feed's answer, had it been queued, went with the service.
    wmtest::Pump(100ms);
    EXPECT_LT(ended.size(), 5);
}

}  // namespace
