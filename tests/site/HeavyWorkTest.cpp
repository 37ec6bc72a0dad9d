// Slow work (glosses, speech, a dictionary's tables made on first use) is
// done on the site's workers: wordmere-site's server, in this process, keeps
// answering other requests meanwhile. The workers' gate holds the work back
// for as long as a test likes, so nothing here depends on timing.
#include "DictdFiles.h"
#include "HttpTestClient.h"
#include "TestSupport.h"
#include "WorkGate.h"

#include "lexicon/DictionaryLibrary.h"
#include "site/HttpAccess.h"
#include "site/HttpServer.h"
#include "site/SiteRouter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;
using wm::site::DictionaryLibrary;
using wm::site::HttpServer;
using wm::site::SiteRouter;
using wmtest::Client;
using wmtest::Gate;

// A speaker that "speaks" the text as bytes, so each answer shows whose it is.
std::optional<QByteArray> FakeSpeech(const QString& text, const QString&)
{
    return QByteArray("RIFF") + text.toUtf8();
}

// Fixture: one small dictionary in a temporary directory, a router over it, and a server on a free
// port. Every worker job calls the gate before it runs, so each test decides when held work may go
// on.
class HeavyWorkTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Two entries of an English–Turkish dictionary. "house" gives "ev" and "peace" gives
        // "barış", and the gloss and look-up tests look for these words in their answers.
        PutPlainDictionary(dir.path(), QStringLiteral("freedict-eng-tur"),
                           {{"house", "house /haʊs/ <n>\nev\n"}, {"peace", "peace <n>\nbarış\n"}});
        router = std::make_shared<SiteRouter>(std::make_shared<DictionaryLibrary>(QStringList{dir.path()}));
        router->setSpeaker(FakeSpeech);
        // The callback runs on a worker before its job. gate.pass() keeps the job there, counted
        // by gate.waiting(), until the test calls gate.open().
        router->work().setGate([this] { gate.pass(); });
        server = std::make_unique<HttpServer>(*router, token);
        // Port 0 lets the system choose a free port, and server->port() reads it back for every
        // request below.
        ASSERT_TRUE(server->listen(0));
    }
    void TearDown() override
    {
        // The gate is opened first so no worker stays held. The server goes before the router
        // because it was built on a reference to *router.
        gate.open();
        server.reset();
        router.reset();
    }

    // Each request names the server's own address as Host and carries the access cookie for its
    // port with the fixed token.
    std::unique_ptr<Client> get(const QByteArray& target)
    {
        const QByteArray port = QByteArray::number(server->port());
        return std::make_unique<Client>(server->port(), "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                                                            "\r\nCookie: " + wm::site::AccessCookieName(server->port()) +
                                                            '=' + token + "\r\n\r\n");
    }
    // Waits until `count` jobs are held at the gate.
    bool held(int count)
    {
        // Polls until exactly `count` jobs sit at the gate. It is false if that never happens
        // within WaitFor's time.
        return wmtest::WaitFor([&] { return gate.waiting() == count; });
    }

    const QByteArray token = "0123456789abcdef0123456789abcdef";
    QTemporaryDir dir;
    Gate gate;
    std::shared_ptr<SiteRouter> router;
    std::unique_ptr<HttpServer> server;
};

TEST_F(HeavyWorkTest, PagesAreAnsweredWhileAGlossIsBeingMade)
{
    // The gloss of two words goes to a worker and is held there, so the three pages below must be
    // served beside it.
    auto gloss = get("/en/dictionary/gloss.aspx?from=en&to=tr&text=house%20peace");
    ASSERT_TRUE(held(1));
    for (const QByteArray target : {"/", "/en/dictionary/searchbox.aspx", "/en/dictionary/translator.aspx"}) {
        SCOPED_TRACE(target.constData());
        auto page = get(target);
        ASSERT_TRUE(wmtest::WaitFor([&] { return page->closed; }));
        EXPECT_EQ(page->status(), 200);
        EXPECT_TRUE(page->whole());
    }
    // No byte has come on the gloss connection. Its answer is written only after the held job
    // ends.
    EXPECT_TRUE(gloss->got.isEmpty()) << "the gloss is still held";

    gate.open();
    ASSERT_TRUE(wmtest::WaitFor([&] { return gloss->closed; }));
    EXPECT_EQ(gloss->status(), 200);
    EXPECT_TRUE(gloss->whole());
    const QString text = QJsonDocument::fromJson(gloss->body()).object().value(QStringLiteral("gloss")).toString();
    // Words are glossed in order, so "house peace" starts "ev barış".
    EXPECT_TRUE(text.startsWith(QStringLiteral("ev barış"))) << qPrintable(text);
}

TEST_F(HeavyWorkTest, ManySpokenWordsAreAllAnsweredEachToItsOwnConnection)
{
    std::vector<std::unique_ptr<Client>> says;
    says.reserve(40);
    for (int i = 0; i < 40; ++i)
        says.push_back(get("/en/games/flashcards/say.aspx?lang=en&text=word" + QByteArray::number(i)));
    // Only two of the forty jobs reach the gate at once. The rest wait until the gate opens and
    // are still answered.
    ASSERT_TRUE(held(2)) << "two workers at once";
    auto page = get("/en/dictionary/searchbox.aspx");
    ASSERT_TRUE(wmtest::WaitFor([&] { return page->closed; }));
    EXPECT_EQ(page->status(), 200);

    gate.open();
    ASSERT_TRUE(
        wmtest::WaitFor([&] { return std::all_of(says.begin(), says.end(), [](const auto& c) { return c->closed; }); }));
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(says[i]->status(), 200);
        EXPECT_TRUE(says[i]->whole());
        // Each body is the fake speech of its own word, so no answer went to another connection.
        EXPECT_EQ(says[i]->body(), "RIFFword" + QByteArray::number(i));
    }
}

TEST_F(HeavyWorkTest, BeyondTheQueueTheAnswerIsBusyAndTheRestAreServed)
{
    // With setWork(1, 1), the first gloss is held, the second is queued (load() is 2), and the
    // third and the say request are refused. The gate is set again after it.
    router->setWork(1, 1);
    router->work().setGate([this] { gate.pass(); });
    auto first = get("/en/dictionary/gloss.aspx?from=en&to=tr&text=house");
    ASSERT_TRUE(held(1));
    auto second = get("/en/dictionary/gloss.aspx?from=en&to=tr&text=peace");
    ASSERT_TRUE(wmtest::WaitFor([&] { return router->work().load() == 2; }));
    auto third = get("/en/dictionary/gloss.aspx?from=en&to=tr&text=house");
    auto say = get("/en/games/flashcards/say.aspx?text=house");
    ASSERT_TRUE(wmtest::WaitFor([&] { return third->closed && say->closed; }));
    EXPECT_EQ(third->status(), 503);
    // The translator shows the gloss field of what it gets.
    EXPECT_TRUE(QJsonDocument::fromJson(third->body())
                    .object()
                    .value(QStringLiteral("gloss"))
                    .toString()
                    .contains(QStringLiteral("busy")));
    EXPECT_EQ(say->status(), 503);
    EXPECT_TRUE(say->body().contains("Try again in a moment.")) << say->body().constData();

    gate.open();
    ASSERT_TRUE(wmtest::WaitFor([&] { return first->closed && second->closed; }));
    EXPECT_EQ(first->status(), 200);
    EXPECT_EQ(second->status(), 200);
    // Once every job has ended, the load is back to zero.
    EXPECT_EQ(router->work().load(), 0);
}

TEST_F(HeavyWorkTest, ADictionarysTablesAreMadeOffTheServingThreadOnce)
{
    const QByteArray lookUp = "/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=house";
    auto cold = get(lookUp);
    // The first look-up in a dictionary whose tables are not made runs as a job, held like any
    // other.
    ASSERT_TRUE(held(1)) << "the first look-up makes the tables on a worker";
    auto page = get("/");
    ASSERT_TRUE(wmtest::WaitFor([&] { return page->closed; }));
    EXPECT_EQ(page->status(), 200);
    EXPECT_TRUE(cold->got.isEmpty());

    gate.open();
    ASSERT_TRUE(wmtest::WaitFor([&] { return cold->closed; }));
    EXPECT_EQ(cold->status(), 200);
    EXPECT_TRUE(cold->body().contains("ev"));

    // Made: later look-ups are answered at once, on the serving thread.
    EXPECT_TRUE(router->library().ready(QStringLiteral("eng"), QStringLiteral("tur")));
    // Any job reaching the gate now fails the test. This proves the warm look-up needs no worker.
    router->work().setGate([] { ADD_FAILURE() << "no work for a look-up in made tables"; });
    auto warm = get("/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=peace");
    ASSERT_TRUE(wmtest::WaitFor([&] { return warm->closed; }));
    EXPECT_EQ(warm->status(), 200);
    EXPECT_TRUE(warm->body().contains("barış"));
}

TEST_F(HeavyWorkTest, AClientThatLeavesBeforeItsAnswerCostsNothing)
{
    auto gone = get("/en/dictionary/gloss.aspx?from=en&to=tr&text=house");
    ASSERT_TRUE(held(1));
    // The connection is dropped while its gloss is still held. The Pump lets the server see the
    // close before the job is let go.
    gone->socket.abort();
    gone.reset();
    wmtest::Pump(200ms);
    gate.open();
    // The abandoned job still leaves the load, and a later gloss is served as usual.
    ASSERT_TRUE(wmtest::WaitFor([&] { return router->work().load() == 0; }));
    wmtest::Pump(100ms);
    auto next = get("/en/dictionary/gloss.aspx?from=en&to=tr&text=peace");
    ASSERT_TRUE(wmtest::WaitFor([&] { return next->closed; }));
    EXPECT_EQ(next->status(), 200);
}

TEST_F(HeavyWorkTest, TheServerAndRouterMayGoWhileWorkIsHeld)
{
    auto held1 = get("/en/dictionary/gloss.aspx?from=en&to=tr&text=house");
    auto held2 = get("/en/games/flashcards/say.aspx?text=house");
    ASSERT_TRUE(held(2));
    // Both jobs are still held when the server goes.
    server.reset();
    // The router waits for its workers as it goes: let them go meanwhile.
    std::thread opener([this] {
        std::this_thread::sleep_for(100ms);
        gate.open();
    });
    // This blocks until the workers end. The opener thread opens the gate meanwhile.
    router.reset();
    // Joined before the test returns, since the thread uses `this`.
    opener.join();
    wmtest::Pump(100ms);
}

}  // namespace
