// wordmere-site answers real HTTP requests on 127.0.0.1.
#include "TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One parsed reply. status stays 0 when no code can be read, head runs up to the first blank line,
// and body is everything after it.
struct Response {
    int status = 0;
    QByteArray head;
    QByteArray body;
};

// Starts a new wordmere-site process for each test and talks to it over plain sockets. Subclasses
// add command-line options through extraArguments().
class HttpServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        server.setProgram(wmtest::ProgramPath(QStringLiteral("wordmere-site")));
        // Port 0 leaves the choice of port to the server, and the port it actually uses is read
        // back from its first line of output. SetUp runs after construction, so a subclass's
        // override of extraArguments() and its members are already in place here.
        server.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + extraArguments());
        server.start();
        ASSERT_TRUE(server.waitForStarted(10000));
        // Waits for a whole line, since reading earlier could give only part of the address.
        ASSERT_TRUE(wmtest::WaitFor([&] { return server.canReadLine(); }));
        // The first line is the address to open, with the run's token.
        const QString line = QString::fromUtf8(server.readLine()).trimmed();
        // Captures the port and a token of at least 22 characters drawn from letters, digits, '_'
        // and '-'. A line of any other shape fails the test and prints the line.
        static const QRegularExpression address(
            QStringLiteral("^Wordmere site: http://127\\.0\\.0\\.1:([0-9]+)/\\?token=([A-Za-z0-9_-]{22,})$"));
        const QRegularExpressionMatch m = address.match(line);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(line);
        port = static_cast<quint16>(m.captured(1).toUInt());
        ASSERT_GT(port, 0);
        token = m.captured(2).toLatin1();
    }
    // Overridden to start the server with more options, as HttpServerDataTest does with --data.
    virtual QStringList extraArguments() const { return {}; }
    void TearDown() override
    {
        // The server is killed rather than asked to stop, then waited for so the process has ended
        // before the fixture is destroyed.
        server.kill();
        server.waitForFinished(5000);
    }

    // Sends one raw request on a new connection and collects the reply until the server closes it.
    Response send(const QByteArray& request)
    {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        EXPECT_TRUE(socket.waitForConnected(5000));
        socket.write(request);
        QByteArray all;
        // Keeps reading while connected. A 60-second wait with no data also ends the loop.
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(60000))
            all += socket.readAll();
        // Picks up bytes that arrived together with the close.
        all += socket.readAll();
        Response r;
        const qsizetype split = all.indexOf("\r\n\r\n");
        r.head = all.left(split);
        // A reply without a blank line gets an empty body.
        r.body = split < 0 ? QByteArray() : all.mid(split + 4);
        // The code follows "HTTP/1.1 ": for example, "HTTP/1.1 404 Not Found" gives 404, and an
        // empty or shorter reply gives 0.
        r.status = all.mid(9, 3).toInt();
        return r;
    }
    // The header fields of a browser that opened the address with the token.
    QByteArray own() const
    {
        // The cookie's name includes the port, as in wordmere-site-<port>=<token>.
        return "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\nCookie: wordmere-site-" + QByteArray::number(port) +
               '=' + token + "\r\n";
    }
    Response get(const QByteArray& target) { return send("GET " + target + " HTTP/1.1\r\n" + own() + "\r\n"); }

    QProcess server;
    quint16 port = 0;
    QByteArray token;
};

}  // namespace

TEST_F(HttpServerTest, ServesResultPagesWithDictionaryContent)
{
    // The Turkish meaning must appear in the UTF-8 body, and Content-Length must equal the body's
    // exact byte count.
    const Response peace = get("/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=peace");
    EXPECT_EQ(peace.status, 200);
    EXPECT_TRUE(peace.head.contains("Content-Type: text/html; charset=utf-8"));
    EXPECT_TRUE(peace.head.contains("Content-Length: " + QByteArray::number(peace.body.size())));
    EXPECT_TRUE(QString::fromUtf8(peace.body).contains(QStringLiteral("barış")));

    // The search box's own address, as a browser submits it.
    const Response box = get("/en/dictionary/dictionary.aspx?dic=tr-en&word=bar%C4%B1%C5%9F");
    EXPECT_EQ(box.status, 200);
    EXPECT_TRUE(box.body.contains("<h1 class=\"headword\">peace<"));

    // A search address with German as the interface language, a German term and French as the
    // target.
    const Response babylon = get("/cgi-bin/bis.fcgi?rt=ol&tid=BabylonSearch&mr=11&uil=de&term=haus&tl=fr");
    EXPECT_EQ(babylon.status, 200);
    EXPECT_TRUE(babylon.body.contains("maison"));

    EXPECT_EQ(get("/catalog/listproducts.aspx?dk=lingvosoft&s=3").status, 200);
    EXPECT_TRUE(get("/About/VOA.htm").body.contains("wordmereversion=16"));
}

TEST_F(HttpServerTest, ErrorsAreClearPagesNeverServerErrors)
{
    // Each bad request maps to its own 4xx status rather than a server error.
    EXPECT_EQ(get("/no/such/page").status, 404);
    const Response bad = get("/en/dictionary/popupdic.aspx?word=x");
    EXPECT_EQ(bad.status, 400);
    EXPECT_TRUE(bad.body.contains("Unknown dictionary type"));
    // POST is refused with 405 even though the request carries a valid cookie.
    EXPECT_EQ(send("POST /en/dictionary/searchbox.aspx HTTP/1.1\r\n" + own() + "Content-Length: 0\r\n\r\n").status, 405);
    // A line with no method, target or version, and no cookie, still gets a 400 answer.
    EXPECT_EQ(send("garbage\r\n\r\n").status, 400);
    // HEAD answers like GET but sends no body.
    const Response head = send("HEAD /en/dictionary/searchbox.aspx HTTP/1.1\r\n" + own() + "\r\n");
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.isEmpty());
    // Markup in the word must come back escaped, not as a live tag.
    const Response escaped = get("/en/dictionary/popupdic.aspx?dic=en-en&word=%3Cscript%3Ealert(1)%3C/script%3E");
    EXPECT_FALSE(escaped.body.contains("<script>alert"));
    // The server still answers after all that.
    EXPECT_EQ(get("/en/dictionary/searchbox.aspx").status, 200);
}

// With --data, look-ups through a browser are recorded in that folder.
class HttpServerDataTest : public HttpServerTest {
protected:
    // Each test gets its own empty folder, which QTemporaryDir removes afterwards.
    QStringList extraArguments() const override { return {QStringLiteral("--data"), data.path()}; }
    QTemporaryDir data;
};

TEST_F(HttpServerDataTest, RecordsLookUpsInTheDataFolder)
{
    // Two look-ups in two pairs, "went" first and "peace" second.
    EXPECT_EQ(get("/en/dictionary/popupdic.aspx?dic=en-en&lng=1&word=went").status, 200);
    EXPECT_EQ(get("/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=peace").status, 200);
    const Response tsv = get("/en/dictionary/mywords.aspx?format=tsv");
    EXPECT_EQ(tsv.status, 200);
    EXPECT_TRUE(tsv.head.contains("Content-Type: text/tab-separated-values; charset=utf-8"));
    // SkipEmptyParts drops the empty piece after the final newline.
    const QStringList lines = QString::fromUtf8(tsv.body).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << tsv.body.constData();
    // The newest look-up comes first, with the pair as its last column.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("peace\t")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\ten-tr")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("went\t")));
    EXPECT_TRUE(QFileInfo::exists(data.filePath(QStringLiteral("mywords.sqlite"))));
    // A changing request without the page's key is refused.
    EXPECT_EQ(get("/en/dictionary/mywords.aspx?clear=1").status, 403);
    EXPECT_EQ(QString::fromUtf8(get("/en/dictionary/mywords.aspx?format=tsv").body).count(u'\n'), 2);
}

TEST(HttpServerArguments, RefusesBadArguments)
{
    QProcess p;
    // A port that is not a number has to end the program with exit code 2 and the usage line on
    // stderr. No fixture is used, since no server should start.
    p.start(wmtest::ProgramPath(QStringLiteral("wordmere-site")), {QStringLiteral("--port"), QStringLiteral("x")});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("usage: wordmere-site --port N"));
}
