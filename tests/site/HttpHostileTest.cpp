// wordmere-site under hostile and heavy clients: huge heads, heads that never
// end, a client that sends one byte a second, many clients at once. Each gets
// an answer in bounded time, the others are served meanwhile, and the
// server's memory stays bounded.
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

// One client connection, read until the server closes it.
struct Client {
    QTcpSocket socket;
    QByteArray got;
    bool closed = false;
    qint64 closedAfterMs = -1;
    QElapsedTimer clock;

    explicit Client(quint16 port)
    {
        clock.start();
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { got += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] {
            got += socket.readAll();
            closed = true;
            closedAfterMs = clock.elapsed();
        });
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    int status() const { return got.startsWith("HTTP/1.1 ") ? got.mid(9, 3).toInt() : 0; }
};

class HttpHostileTest : public testing::Test {
protected:
    void SetUp() override
    {
        server.setProgram(wmtest::ProgramPath(QStringLiteral("wordmere-site")));
        server.setArguments({QStringLiteral("--port"), QStringLiteral("0")});
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start();
        ASSERT_TRUE(server.waitForStarted(10000));
        ASSERT_TRUE(wmtest::WaitFor([&] { return server.canReadLine(); }));
        const QString line = QString::fromUtf8(server.readLine()).trimmed();
        port = static_cast<quint16>(line.section(u':', -1).remove(u'/').toUInt());
        ASSERT_GT(port, 0);
    }
    void TearDown() override
    {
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
        EXPECT_TRUE(wmtest::WaitFor([&] { return c->closed; }, within)) << bytes.left(60).toStdString();
        return c;
    }
    // Resident memory of the server, in kB.
    long serverMemoryKb() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(server.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        return -1;
    }

    QProcess server;
    quint16 port = 0;
};

const QByteArray kLookup = "GET /en/dictionary/popupdic.aspx?dic=en-en&word=peace HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

TEST_F(HttpHostileTest, HugeHeadsAreRefusedWithTheirAnswer)
{
    const QByteArray big = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Filler: " + QByteArray(100 * 1024, 'a') + "\r\n\r\n";
    const auto c = request(big, 5s);
    EXPECT_EQ(c->status(), 431) << c->got.left(100).toStdString();
    EXPECT_TRUE(c->got.contains("The request is too large."));
    // A long head in many lines, none of them long.
    QByteArray lines = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 5000; ++i)
        lines += "X-" + QByteArray::number(i) + ": 12345678901234567890\r\n";
    EXPECT_EQ(request(lines + "\r\n", 5s)->status(), 431);
    EXPECT_EQ(request(kLookup)->status(), 200);
}

TEST_F(HttpHostileTest, LineEndsOfLineFeedsAloneAreRead)
{
    const auto c = request("GET /en/dictionary/searchbox.aspx HTTP/1.1\nHost: 127.0.0.1\n\n", 5s);
    EXPECT_EQ(c->status(), 200);
    EXPECT_TRUE(c->got.contains("txtSearch"));
}

TEST_F(HttpHostileTest, StalledAndSlowClientsHoldOnlyThemselves)
{
    // A head that never ends, and one that comes a byte a second.
    auto stalled = client();
    stalled->socket.write("GET /en/dictionary/searchbox.aspx HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    auto slow = client();
    int sent = 0;
    QTimer drip;
    QObject::connect(&drip, &QTimer::timeout, [&] {
        if (slow->socket.state() == QAbstractSocket::ConnectedState && sent < kLookup.size())
            slow->socket.write(kLookup.mid(sent++, 1));
    });
    drip.start(1000);

    // Meanwhile every other client is answered at once.
    for (int i = 0; i < 6; ++i) {
        QElapsedTimer clock;
        clock.start();
        const auto c = request(kLookup, 5s);
        EXPECT_EQ(c->status(), 200);
        EXPECT_LT(clock.elapsed(), 2000) << "request " << i << " waited for the slow clients";
        wmtest::Pause(500ms, "the slow client sends its next bytes meanwhile");
    }

    // Neither is kept open for good: both get their answer within the
    // server's time for a request.
    EXPECT_TRUE(wmtest::WaitFor([&] { return stalled->closed && slow->closed; }, 15s));
    EXPECT_EQ(stalled->status(), 408);
    EXPECT_EQ(slow->status(), 408);
    EXPECT_LT(stalled->closedAfterMs, 13000);
    EXPECT_LT(slow->closedAfterMs, 13000);
    EXPECT_LT(sent, kLookup.size()) << "the slow client had not finished its head";
}

TEST_F(HttpHostileTest, TwoHundredClientsAtOnceAreAllAnsweredInBoundedMemory)
{
    ASSERT_EQ(request(kLookup)->status(), 200);  // the dictionary is loaded
    const long before = serverMemoryKb();
    ASSERT_GT(before, 0);

    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 200; ++i) {
        clients.push_back(client());
        clients.back()->socket.write(kLookup);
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
        hogs.back()->socket.write("GET / HTTP/1.1\r\nX: " + QByteArray(15 * 1024, 'h'));
    }
    wmtest::Pause(1s, "the server reads the unfinished heads");
    const long during = serverMemoryKb();
    EXPECT_LT(during - before, 100 * 1024) << "kB held for 200 open connections";
    EXPECT_EQ(request(kLookup, 5s)->status(), 200) << "still answering beside them";
}

}  // namespace
