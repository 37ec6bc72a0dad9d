// wordmere-site under hostile and heavy clients: huge heads, heads that never
// end, a client that sends one byte a second, many clients at once, junk,
// pipelined requests. Each gets an answer in bounded time, the others are
// served meanwhile, and the server's memory stays bounded. And who may use
// it: requests for another host name, without the run's token, or from
// another site's pages (which may change nothing), each with the headers
// that keep a browser's pages apart.
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

// One client connection, read until the server closes it.
struct Client {
    // One connection to the server. Everything it receives is gathered in `got` until the server
    // closes it.
    QTcpSocket socket;
    QByteArray got;
    bool closed = false;
    qint64 closedAfterMs = -1;
    QElapsedTimer clock;

    explicit Client(quint16 port)
    {
        clock.start();
        // Each readyRead appends all bytes available. The disconnect handler reads once more, for
        // bytes that came with the close.
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { got += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] {
            got += socket.readAll();
            closed = true;
            // Milliseconds from construction to the close. The slow-client test uses this to bound
            // how long the server keeps a connection.
            closedAfterMs = clock.elapsed();
        });
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    // The three digits after "HTTP/1.1 " (bytes 9 to 11). For example, "HTTP/1.1 408 ..." gives
    // 408. It is 0 when nothing or something else came back.
    int status() const { return got.startsWith("HTTP/1.1 ") ? got.mid(9, 3).toInt() : 0; }
};

// Runs the real wordmere-site program on a free port. It takes the port and the run's token from
// the first line the program prints.
class HttpHostileTest : public testing::Test {
protected:
    void SetUp() override
    {
        server.setProgram(wmtest::ProgramPath(QStringLiteral("wordmere-site")));
        // extraArguments() lets a subclass add options before the program starts.
        server.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + extraArguments());
        // The server's error output goes to the test's own log. Its standard output stays readable
        // for the address line.
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start();
        ASSERT_TRUE(server.waitForStarted(10000));
        ASSERT_TRUE(wmtest::WaitFor([&] { return server.canReadLine(); }));
        const QString line = QString::fromUtf8(server.readLine()).trimmed();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^Wordmere site: http://127\\.0\\.0\\.1:([0-9]+)/\\?token=(\\S+)$"))
                .match(line);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(line);
        port = static_cast<quint16>(m.captured(1).toUInt());
        ASSERT_GT(port, 0);
        token = m.captured(2).toLatin1();
    }
    virtual QStringList extraArguments() const { return {}; }
    void TearDown() override
    {
        // Every test must leave the server running, so a crash under hostile load fails here
        // before the process is killed.
        EXPECT_EQ(server.state(), QProcess::Running) << "the server is still up";
        server.kill();
        server.waitForFinished(5000);
    }

    std::unique_ptr<Client> client() { return std::make_unique<Client>(port); }
    // A whole request on a fresh connection; waits for its answer.
    std::unique_ptr<Client> request(const QByteArray& bytes, std::chrono::milliseconds within = 10s)
    {
        auto c = client();
        c->socket.write(bytes);
        // Waits for the server to close the connection, not just for bytes. On a timeout it
        // records a failure naming the first 60 bytes of the request, and still returns the
        // client.
        EXPECT_TRUE(wmtest::WaitFor([&] { return c->closed; }, within)) << bytes.left(60).toStdString();
        return c;
    }
    // Resident memory of the server, in kB.
    long serverMemoryKb() const
    {
        // Reads the Linux /proc status file of the server's process. It returns -1 when the file
        // can't be opened or has no VmRSS line.
        QFile status(QStringLiteral("/proc/%1/status").arg(server.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        return -1;
    }

    QByteArray hostField() const { return "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n"; }
    // The cookie's name holds the port, so a token cookie for another port is refused.
    QByteArray cookieName() const { return "wordmere-site-" + QByteArray::number(port); }
    // The fields of a browser that opened the address with the token.
    QByteArray own() const { return hostField() + "Cookie: " + cookieName() + '=' + token + "\r\n"; }
    QByteArray get(const QByteArray& target, const QByteArray& fields = {}) const
    {
        // The caller's fields come after the host and cookie lines, and the empty line ends the
        // head.
        return "GET " + target + " HTTP/1.1\r\n" + own() + fields + "\r\n";
    }
    // A look-up that needs the dictionary, used as the ordinary well-formed request throughout.
    QByteArray lookup() const { return get("/en/dictionary/popupdic.aspx?dic=en-en&word=peace"); }

    QProcess server;
    quint16 port = 0;
    QByteArray token;
};

TEST_F(HttpHostileTest, HugeHeadsAreRefusedWithTheirAnswer)
{
    // One field of 100 KiB, far beyond the head limit, must still get its 431 answer with the
    // explaining text.
    const QByteArray big = "GET / HTTP/1.1\r\n" + own() + "X-Filler: " + QByteArray(qsizetype{100} * 1024, 'a') + "\r\n\r\n";
    const auto c = request(big, 5s);
    EXPECT_EQ(c->status(), 431) << c->got.left(100).toStdString();
    EXPECT_TRUE(c->got.contains("The request is too large."));
    // A long head in many lines, none of them long.
    QByteArray lines = "GET / HTTP/1.1\r\n";
    // 5000 lines of about 30 bytes, roughly 150 KB in all, so the limit is on the whole head and
    // not just on one line.
    for (int i = 0; i < 5000; ++i)
        lines += "X-" + QByteArray::number(i) + ": 12345678901234567890\r\n";
    EXPECT_EQ(request(lines + "\r\n", 5s)->status(), 431);
    // After both refusals the server still answers an ordinary request.
    EXPECT_EQ(request(lookup())->status(), 200);
}

TEST_F(HttpHostileTest, LineEndsOfLineFeedsAloneAreRead)
{
    // Lines ended by "\n" alone, including the empty line that ends the head, are read like CRLF.
    const auto c = request("GET /en/dictionary/searchbox.aspx HTTP/1.1\nHost: 127.0.0.1:" + QByteArray::number(port) +
                               "\nCookie: " + cookieName() + '=' + token + "\n\n",
                           5s);
    EXPECT_EQ(c->status(), 200);
    EXPECT_TRUE(c->got.contains("txtSearch"));
}

TEST_F(HttpHostileTest, StalledAndSlowClientsHoldOnlyThemselves)
{
    // A head that never ends, and one that comes a byte a second.
    auto stalled = client();
    // A request line and Host but no empty line, so the head never ends.
    stalled->socket.write("GET /en/dictionary/searchbox.aspx HTTP/1.1\r\n" + hostField());
    auto slow = client();
    int sent = 0;
    const QByteArray slowRequest = lookup();
    QTimer drip;
    // Once a second, while connected, sends the next single byte of the look-up. `sent` counts the
    // bytes that went.
    QObject::connect(&drip, &QTimer::timeout, [&] {
        if (slow->socket.state() == QAbstractSocket::ConnectedState && sent < slowRequest.size())
            slow->socket.write(slowRequest.mid(sent++, 1));
    });
    drip.start(1000);

    // Meanwhile every other client is answered at once.
    for (int i = 0; i < 6; ++i) {
        QElapsedTimer clock;
        clock.start();
        const auto c = request(lookup(), 5s);
        EXPECT_EQ(c->status(), 200);
        // Each ordinary request is answered within 2 seconds while the stalled and slow
        // connections stay open.
        EXPECT_LT(clock.elapsed(), 2000) << "request " << i << " waited for the slow clients";
        wmtest::Pause(500ms, "the slow client sends its next bytes meanwhile");
    }

    // Neither is kept open for good: both get their answer within the
    // server's time for a request.
    EXPECT_TRUE(wmtest::WaitFor([&] { return stalled->closed && slow->closed; }, 15s));
    // Both get 408 rather than a silent close, within 13 seconds of connecting.
    EXPECT_EQ(stalled->status(), 408);
    EXPECT_EQ(slow->status(), 408);
    EXPECT_LT(stalled->closedAfterMs, 13000);
    EXPECT_LT(slow->closedAfterMs, 13000);
    // The look-up is longer than the bytes sent by then, so the slow client was cut off mid-head,
    // not answered.
    EXPECT_LT(sent, slowRequest.size()) << "the slow client had not finished its head";
}

TEST_F(HttpHostileTest, TwoHundredClientsAtOnceAreAllAnsweredInBoundedMemory)
{
    // The first request loads the dictionary, so its memory is already in `before`.
    ASSERT_EQ(request(lookup())->status(), 200);  // the dictionary is loaded
    const long before = serverMemoryKb();
    ASSERT_GT(before, 0);

    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 200; ++i) {
        clients.push_back(client());
        // All 200 requests are written at once, before any answer is awaited.
        clients.back()->socket.write(lookup());
    }
    const bool all = wmtest::WaitFor(
        [&] {
            for (const auto& c : clients)
                if (!c->closed)
                    return false;
            return true;
        },
        30s);
    EXPECT_TRUE(all);
    int answered = 0;
    for (const auto& c : clients)
        if (c->status() == 200 && c->got.contains("the state prevailing"))
            ++answered;
    EXPECT_EQ(answered, 200);
    EXPECT_LT(clock.elapsed(), 30000);

    // Twice over with huge heads that never end: what the server holds per
    // connection is bounded by its head limit.
    std::vector<std::unique_ptr<Client>> hogs;
    for (int i = 0; i < 200; ++i) {
        hogs.push_back(client());
        // 200 heads of about 15 KiB each, with no line end, stay open beside the server. In all
        // that is near 3 MB sent.
        hogs.back()->socket.write("GET / HTTP/1.1\r\n" + own() + "X: " + QByteArray(qsizetype{15} * 1024, 'h'));
    }
    wmtest::Pause(1s, "the server reads the unfinished heads");
    const long during = serverMemoryKb();
    // The growth in resident memory during them must stay under 100 × 1024 kB.
    EXPECT_LT(during - before, 100 * 1024) << "kB held for 200 open connections";
    EXPECT_EQ(request(lookup(), 5s)->status(), 200) << "still answering beside them";
}

// The answer a client got: status, head and body.
struct Answer {
    int status = 0;
    QByteArray head;
    QByteArray body;
    // Returns the rest of the first head line that starts with "Name: ", trimmed of its "\r". The
    // name match is case-sensitive, and the result is empty when no line matches.
    QByteArray field(const QByteArray& name) const
    {
        for (const QByteArray& line : head.split('\n'))
            if (line.startsWith(name + ": "))
                return line.mid(name.size() + 2).trimmed();
        return {};
    }
};

Answer Parse(const Client& c)
{
    Answer a;
    a.status = c.status();
    // The head ends at the first empty CRLF line. Without one, left(-1) keeps the whole text as
    // the head and the body is empty.
    const qsizetype split = c.got.indexOf("\r\n\r\n");
    a.head = c.got.left(split);
    a.body = split < 0 ? QByteArray() : c.got.mid(split + 4);
    return a;
}

// What every answer carries, whoever asked: the page's content security
// policy (scripts and styles by nonce only, no framing), and no framing,
// referrer or guessed types.
void ExpectBrowserRules(const Answer& a, const std::string& what)
{
    SCOPED_TRACE(what);
    // Only the policy string is checked here. The nonce is taken from it below for HTML answers.
    const QByteArray policy = a.field("Content-Security-Policy");
    EXPECT_TRUE(policy.startsWith("default-src 'self';")) << policy.toStdString();
    EXPECT_TRUE(policy.contains("frame-ancestors 'none'"));
    EXPECT_FALSE(policy.contains("unsafe-inline"));
    EXPECT_EQ(a.field("X-Frame-Options"), "DENY");
    EXPECT_EQ(a.field("Referrer-Policy"), "no-referrer");
    EXPECT_EQ(a.field("X-Content-Type-Options"), "nosniff");
    // Only HTML answers are checked for nonces and attributes.
    if (!a.field("Content-Type").startsWith("text/html"))
        return;
    // Every script and style element of a page has the nonce of its answer,
    // and no element has a handler or style attribute.
    static const QRegularExpression nonceIn(QStringLiteral("script-src 'self' 'nonce-([^']+)'"));
    // The nonce of this answer, from the script-src part of its policy.
    const QString nonce = nonceIn.match(QString::fromLatin1(policy)).captured(1);
    ASSERT_FALSE(nonce.isEmpty()) << policy.toStdString();
    const QString body = QString::fromUtf8(a.body);
    static const QRegularExpression element(QStringLiteral("<(script|style)\\b([^>]*)>"));
    for (auto it = element.globalMatch(body); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The attributes of each script and style opening tag must be exactly ` nonce="..."` with
        // this answer's nonce, so such a tag can carry no other attribute either.
        EXPECT_EQ(m.captured(2), QStringLiteral(" nonce=\"") + nonce + u'"') << qPrintable(m.captured(0));
    }
    // Any tag with an on... handler or a style attribute, in any letter case, fails.
    static const QRegularExpression attribute(QStringLiteral("<[a-z][^>]*\\s(on[a-z]+|style)\\s*="),
                                              QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(attribute.match(body).hasMatch()) << qPrintable(attribute.match(body).captured(0));
}

// With a list of words, so that there is something to steal and to change.
class HttpAccessTest : public HttpHostileTest {
protected:
    // The program's data goes in a fresh temporary directory, so each test starts with an empty
    // word list.
    QStringList extraArguments() const override { return {QStringLiteral("--data"), data.path()}; }
    Answer fetch(const QByteArray& bytes) { return Parse(*request(bytes, 10s)); }
    // The word list as tab-separated text, read with the run's own cookie.
    QByteArray words() { return fetch(get("/en/dictionary/mywords.aspx?format=tsv")).body; }
    // The key the page puts in its changing links.
    QByteArray actionKey()
    {
        // The first 32-hex-digit value after "key=" in the word list page. It is empty if the page
        // holds none.
        const Answer page = fetch(get("/en/dictionary/mywords.aspx"));
        return QRegularExpression(QStringLiteral("key=([0-9a-f]{32})"))
            .match(QString::fromLatin1(page.body))
            .captured(1)
            .toLatin1();
    }
    QByteArray lookUp(const QByteArray& word) { return "/en/dictionary/popupdic.aspx?dic=en-en&lng=1&word=" + word; }
    QTemporaryDir data;
};

TEST_F(HttpAccessTest, RefusesRequestsForOtherHostsAndWithoutTheToken)
{
    // This look-up puts "peace" in the word list, which each refused request below must not
    // reveal.
    ASSERT_EQ(fetch(get(lookUp("peace"))).status, 200);
    ASSERT_TRUE(words().startsWith("peace\t"));
    const QByteArray key = actionKey();
    ASSERT_FALSE(key.isEmpty());
    const QByteArray p = QByteArray::number(port);
    const QByteArray cookie = "Cookie: " + cookieName() + '=' + token + "\r\n";
    const QByteArray tsv = "GET /en/dictionary/mywords.aspx?format=tsv HTTP/1.1\r\n";
    const QByteArray page = "GET /en/dictionary/mywords.aspx HTTP/1.1\r\n";
    // Host problems get 421 and token problems get 403. Each is checked to leak neither the list
    // nor the key, and to carry the browser rules.
    const struct {
        const char* what;
        QByteArray request;
        int status;
    } cases[] = {
        {"a rebound host name", tsv + "Host: evil.example:" + p + "\r\n" + cookie + "\r\n", 421},
        {"a rebound host name, the page with the key", page + "Host: evil.example:" + p + "\r\n" + cookie + "\r\n", 421},
        {"the right host on another port",
         tsv + "Host: 127.0.0.1:" + QByteArray::number(port + 1) + "\r\n" + cookie + "\r\n", 421},
        {"a host without a port", tsv + "Host: 127.0.0.1\r\n" + cookie + "\r\n", 421},
        {"no host", tsv + cookie + "\r\n", 421},
        {"two hosts", tsv + hostField() + "Host: evil.example:" + p + "\r\n" + cookie + "\r\n", 421},
        {"no token", tsv + hostField() + "\r\n", 403},
        {"no token, the page with the key", page + hostField() + "\r\n", 403},
        {"a wrong token",
         "GET /en/dictionary/mywords.aspx?format=tsv&token=" + token.chopped(1) + "x HTTP/1.1\r\n" + hostField() + "\r\n",
         403},
        {"an empty token", "GET /?token= HTTP/1.1\r\n" + hostField() + "\r\n", 403},
        {"a stale cookie from another run",
         tsv + hostField() + "Cookie: " + cookieName() + "=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\r\n\r\n", 403},
        {"the token in another port's cookie",
         tsv + hostField() + "Cookie: wordmere-site-" + QByteArray::number(port + 1) + '=' + token + "\r\n\r\n", 403},
        {"the token longer", tsv + hostField() + "Cookie: " + cookieName() + '=' + token + "x\r\n\r\n", 403},
        {"a write without the token",
         "GET /en/dictionary/mywords.aspx?clear=1&key=" + key + " HTTP/1.1\r\n" + hostField() + "\r\n", 403},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer a = fetch(c.request);
        EXPECT_EQ(a.status, c.status) << a.head.toStdString();
        EXPECT_FALSE(a.body.contains("peace")) << "the list was read";
        EXPECT_FALSE(a.body.contains(key)) << "the key was handed out";
        // A 403 page points to the ?token= address rather than showing any data.
        if (c.status == 403) {
            EXPECT_TRUE(a.body.contains("?token=")) << "the page tells where the address is";
        }
        ExpectBrowserRules(a, c.what);
    }
    // The clear request without the token changed nothing.
    EXPECT_TRUE(words().startsWith("peace\t")) << "nothing was cleared";
}

TEST_F(HttpAccessTest, TheTokenLeavesACookieAndIsTakenOutOfTheAddress)
{
    // The token in the query, with other parameters around it.
    const Answer moved =
        fetch("GET /en/dictionary/mywords.aspx?format=tsv&token=" + token + "&x=1 HTTP/1.1\r\n" + hostField() + "\r\n");
    EXPECT_EQ(moved.status, 303);
    // The token is taken out, and the other parameters keep their order.
    EXPECT_EQ(moved.field("Location"), "/en/dictionary/mywords.aspx?format=tsv&x=1");
    const QByteArray setCookie = moved.field("Set-Cookie");
    EXPECT_EQ(setCookie, cookieName() + '=' + token + "; HttpOnly; SameSite=Strict; Path=/");
    ExpectBrowserRules(moved, "the redirect");
    // The cookie it set opens the site, under each of the site's own names.
    const QByteArray cookie = "Cookie: " + setCookie.left(setCookie.indexOf(';')) + "\r\n";
    // Upper case and the IPv6 loopback are taken as the same site when they come with the right
    // port.
    for (const char* host : {"127.0.0.1", "localhost", "LOCALHOST", "[::1]"}) {
        const Answer a = fetch("GET /en/dictionary/mywords.aspx?format=tsv HTTP/1.1\r\nHost: " + QByteArray(host) + ':' +
                               QByteArray::number(port) + "\r\n" + cookie + "\r\n");
        EXPECT_EQ(a.status, 200) << host;
    }
    // The printed address itself leads to the home page.
    EXPECT_EQ(fetch("GET /?token=" + token + " HTTP/1.1\r\n" + hostField() + "\r\n").field("Location"), "/");
}

TEST_F(HttpAccessTest, OtherSitesPagesChangeNothing)
{
    ASSERT_EQ(fetch(get(lookUp("peace"))).status, 200);
    const QByteArray key = actionKey();
    ASSERT_FALSE(key.isEmpty());
    // The fields of a WebSocket handshake.
    const QByteArray websocket = "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                                 "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    const QByteArray otherPort = "http://127.0.0.1:" + QByteArray::number(port + 1);
    // Each set marks a request as coming from another site. Even the site's own Origin counts as
    // foreign with "Sec-Fetch-Site: cross-site", and so does the same host on another port.
    for (const QByteArray& foreign :
         {QByteArray("Sec-Fetch-Site: cross-site\r\n"), QByteArray("Sec-Fetch-Site: same-site\r\n"),
          QByteArray("Origin: http://evil.example\r\n"), QByteArray("Origin: null\r\n"), "Origin: " + otherPort + "\r\n",
          "Origin: http://127.0.0.1:" + QByteArray::number(port) + "\r\nSec-Fetch-Site: cross-site\r\n"}) {
        SCOPED_TRACE(foreign.trimmed().toStdString());
        const struct {
            const char* what;
            QByteArray target;
        } writes[] = {
            {"clear", "/en/dictionary/mywords.aspx?clear=1&key=" + key},
            {"pause", "/en/dictionary/mywords.aspx?pause=1&key=" + key},
            {"add a word", "/en/news/addword.aspx?dic=en-en&word=house&key=" + key},
            {"answer a card", "/en/games/flashcards/flashcards.aspx?review=1&answer=good&key=" + key},
            {"add a feed", "/en/news/feeds.aspx?add=http%3A%2F%2Fevil.example%2Ffeed&key=" + key},
        };
        for (const auto& w : writes) {
            const Answer a = fetch(get(w.target, foreign));
            EXPECT_EQ(a.status, 403) << w.what;
            ExpectBrowserRules(a, w.what);
        }
        // A look-up is answered, not recorded.
        const Answer looked = fetch(get(lookUp("house"), foreign));
        EXPECT_EQ(looked.status, 200);
        EXPECT_TRUE(looked.body.contains("headword"));
        // A handshake is refused for each foreign mark.
        EXPECT_EQ(fetch(get(lookUp("house"), foreign + websocket)).status, 403) << "a WebSocket handshake";
    }
    // A handshake is refused even when no origin is named.
    EXPECT_EQ(fetch(get(lookUp("house"), websocket)).status, 403) << "a WebSocket handshake without an origin";

    // The site's own pages go on recording and changing.
    const QByteArray self = "Origin: http://127.0.0.1:" + QByteArray::number(port) + "\r\nSec-Fetch-Site: same-origin\r\n";
    EXPECT_EQ(fetch(get(lookUp("war"), self)).status, 200);
    // With the site's own origin the handshake fields are ignored, and the look-up is answered and
    // recorded.
    EXPECT_EQ(fetch(get(lookUp("war"), self + websocket)).status, 200) << "served as a plain request";
    const QString list = QString::fromUtf8(words());
    EXPECT_TRUE(list.contains(QStringLiteral("peace\t")));
    EXPECT_TRUE(list.contains(QStringLiteral("war\t")));
    // Only the site's own look-ups are recorded. "house", looked up from foreign pages, is not in
    // the list.
    EXPECT_FALSE(list.contains(QStringLiteral("house"))) << qPrintable(list);
    EXPECT_EQ(fetch(get("/en/dictionary/mywords.aspx?clear=1&key=" + key, self)).status, 200);
    // The same key clears the list from the site itself, so the foreign 403s came from their
    // origin, not from a bad key.
    EXPECT_TRUE(words().isEmpty()) << "the key the foreign requests carried was right";
}

TEST_F(HttpAccessTest, JunkIsRefusedAtOnceAndPipelinedRequestsDoNotDesync)
{
    // Binary junk without a line end: refused, not waited for.
    auto junk = client();
    // Eleven bytes with no line end, not a request line.
    junk->socket.write(QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11));
    EXPECT_TRUE(wmtest::WaitFor([&] { return junk->closed; }, 10s));
    EXPECT_EQ(junk->status(), 400) << junk->got.left(40).toStdString();
    // A lower-case method, a full URL as the target, a version other than HTTP/1.1, and a target
    // with a space are each refused with 400.
    for (const QByteArray& line : {QByteArray("get / HTTP/1.1\r\n"), QByteArray("GET http://evil.example/ HTTP/1.1\r\n"),
                                   QByteArray("GET / SPDY/3\r\n"), QByteArray("GET /a b HTTP/1.1\r\n")}) {
        auto c = client();
        c->socket.write(line);
        EXPECT_TRUE(wmtest::WaitFor([&] { return c->closed; }, 10s));
        EXPECT_EQ(c->status(), 400) << line.trimmed().toStdString();
    }

    // Two requests in one packet: the first is answered, the second is not
    // read as a request at all.
    auto two = client();
    // Two whole requests written at once on one connection.
    two->socket.write(get("/en/dictionary/searchbox.aspx") + get(lookUp("house")));
    EXPECT_TRUE(wmtest::WaitFor([&] { return two->closed; }, 10s));
    EXPECT_EQ(two->status(), 200);
    // Only one status line comes back, and the connection is closed after it.
    EXPECT_EQ(two->got.count("HTTP/1.1 "), 1) << two->got.toStdString();
    EXPECT_TRUE(two->got.contains("txtSearch"));
    // The second request's look-up was never run, so "house" is not recorded.
    EXPECT_FALSE(words().contains("house"));
}

TEST_F(HttpAccessTest, AtTheBoundTheOldestUnfinishedHeadMakesRoom)
{
    ASSERT_EQ(fetch(get(lookUp("peace"))).status, 200);
    std::vector<std::unique_ptr<Client>> slow;
    // 512 connections, each holding a request line with no end of head.
    for (int i = 0; i < 512; ++i) {
        slow.push_back(client());
        slow.back()->socket.write("GET /en/dictionary/searchbox.aspx HTTP/1.1\r\n");
    }
    EXPECT_TRUE(wmtest::WaitFor([&] {
        return std::all_of(slow.begin(), slow.end(),
                           [](const auto& c) { return c->socket.state() == QAbstractSocket::ConnectedState; });
    }));
    // A new request is still answered at that bound.
    const Answer a = fetch(lookup());
    EXPECT_EQ(a.status, 200) << a.head.toStdString();
    EXPECT_TRUE(a.body.contains("the state prevailing"));
    // Room is made by closing the oldest unfinished head.
    EXPECT_TRUE(wmtest::WaitFor([&] { return slow.front()->closed; }, 3s)) << "the oldest slow connection gave way";
    // It is closed with no bytes, not given a 408.
    EXPECT_TRUE(slow.front()->got.isEmpty()) << "closed, not answered after its time";
    // The newest unfinished head is still open.
    EXPECT_FALSE(slow.back()->closed);
}

TEST_F(HttpAccessTest, EveryAnswerCarriesTheBrowserRules)
{
    ASSERT_EQ(fetch(get(lookUp("peace"))).status, 200);
    // Pages, data, scripts, a gloss, a missing page and a look-up with no dictionary named. Every
    // answer must carry the browser rules, whatever its status.
    const QByteArray targets[] = {
        "/",
        "/en/dictionary/searchbox.aspx",
        lookUp("peace"),
        "/en/dictionary/mywords.aspx",
        "/en/dictionary/mywords.aspx?format=tsv",
        "/en/dictionary/translator.aspx",
        "/en/dictionary/gloss.aspx?from=en&to=tr&text=peace",
        "/en/dictionary/wordofthedayscript.aspx",
        "/en/games/flashcards/flashcards.aspx",
        "/en/games/games.aspx",
        "/en/news/news.aspx",
        "/en/news/list.aspx",
        "/en/rss-reader/default.aspx",
        "/en/games/awwg/popup_highscore.aspx",
        "/en/products/wordmere/wordmere.aspx",
        "/about/voa.htm",
        "/en/dictionary468x60.html",
        "/no/such/page",
        "/en/dictionary/popupdic.aspx?word=x",
    };
    QSet<QByteArray> nonces;
    int pages = 0;
    for (const QByteArray& target : targets) {
        const Answer a = fetch(get(target));
        EXPECT_NE(a.status, 0) << target.toStdString();
        ExpectBrowserRules(a, target.toStdString());
        if (a.field("Content-Type").startsWith("text/html")) {
            // The whole policy is stored. Since it holds the nonce, a distinct policy for each
            // page shows a distinct nonce.
            nonces.insert(a.field("Content-Security-Policy"));
            ++pages;
        }
    }
    // At least ten of the answers are HTML pages, so the nonce check covers real pages.
    EXPECT_GE(pages, 10);
    EXPECT_EQ(nonces.size(), pages) << "each page has its own nonce";
    // HEAD and POST answers, and one to a request with no Host and no cookie, carry the same
    // rules.
    ExpectBrowserRules(fetch("HEAD / HTTP/1.1\r\n" + own() + "\r\n"), "HEAD");
    ExpectBrowserRules(fetch("POST / HTTP/1.1\r\n" + own() + "\r\n"), "POST");
    ExpectBrowserRules(fetch("GET / HTTP/1.1\r\n\r\n"), "no host");
}

}  // namespace
