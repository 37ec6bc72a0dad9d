// wordmere-site beside slow clients: 600 connections that send their request
// a byte a second, then 40 normal requests one after another. Prints how
// long each normal request took to be answered (goal: under 1 s) and how
// many were not answered 200. Asserts nothing.
//
//   wordmere-bench-slow-clients [PATH-TO-wordmere-site]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// All the slow sockets are held open at the same time, while the normal requests run one at a time
// and never overlap.
constexpr int kSlow = 600;
constexpr int kNormal = 40;

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString program = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QCoreApplication::applicationDirPath() + QStringLiteral("/wordmere-site");
    QProcess server;
    // Port 0 lets the server choose a free port; the test learns the port from the line the server
    // prints.
    server.start(program, {QStringLiteral("--port"), QStringLiteral("0")});
    // waitForReadyRead waits for that first printed line; if either step takes longer than 10 s,
    // the run exits with status 1.
    if (!server.waitForStarted(10000) || !server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "wordmere-bench-slow-clients: %s did not start\n", qPrintable(program));
        return 1;
    }
    // Captures the digits after a colon and the non-space text after "/?token=", so
    // ":41234/?token=T" gives port 41234 and token T.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral(":([0-9]+)/\\?token=(\\S+)")).match(QString::fromUtf8(server.readLine()));
    if (!m.hasMatch()) {
        std::fprintf(stderr, "wordmere-bench-slow-clients: no address printed\n");
        return 1;
    }
    const auto port = static_cast<quint16>(m.captured(1).toUInt());
    // The request is built once and reused by every socket; its cookie name holds the port, as in
    // wordmere-site-41234=T.
    const QByteArray request = "GET /en/dictionary/popupdic.aspx?dic=en-en&lng=1&word=peace HTTP/1.1\r\nHost: 127.0.0.1:" +
                               QByteArray::number(port) + "\r\nCookie: wordmere-site-" + QByteArray::number(port) + '=' +
                               m.captured(2).toLatin1() + "\r\n\r\n";

    // The slow ones, each a byte a second, opening again when closed.
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    // sent[i] counts the bytes socket i has written since it last connected; the count goes back
    // to zero on reconnect, so a new connection starts again from the request's first byte.
    std::vector<int> sent(kSlow, 0);
    for (int i = 0; i < kSlow; ++i) {
        slow.push_back(std::make_unique<QTcpSocket>());
        slow.back()->connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    QTimer drip;
    // On each tick, closed sockets reconnect and connected ones write a single byte; sockets still
    // connecting are left alone.
    QObject::connect(&drip, &QTimer::timeout, [&] {
        for (int i = 0; i < kSlow; ++i) {
            QTcpSocket& s = *slow[static_cast<std::size_t>(i)];
            if (s.state() == QAbstractSocket::UnconnectedState) {
                sent[static_cast<std::size_t>(i)] = 0;
                s.connectToHost(QStringLiteral("127.0.0.1"), port);
            } else if (s.state() == QAbstractSocket::ConnectedState) {
                // Whatever the server sent back is read and thrown away, so it does not pile up in
                // the socket's buffer.
                s.readAll();
                // The modulo wraps the index: with a 200-byte request, the 201st write sends byte
                // 0 again.
                s.write(request.mid(sent[static_cast<std::size_t>(i)]++ % request.size(), 1));
            }
        }
    });
    drip.start(1000);
    QEventLoop wait;
    // Three seconds of dripping before timing starts give the slow sockets time to connect and
    // send their first bytes.
    QTimer::singleShot(3000, &wait, &QEventLoop::quit);
    wait.exec();

    std::vector<qint64> times;
    int refused = 0;
    for (int i = 0; i < kNormal; ++i) {
        QTcpSocket s;
        QElapsedTimer clock;
        clock.start();
        s.connectToHost(QStringLiteral("127.0.0.1"), port);
        QByteArray got;
        // If no connection is made within 10 s, got stays empty and the request counts as not
        // answered 200; its time includes that wait.
        if (s.waitForConnected(10000)) {
            s.write(request);
            // The slow clients' timer runs while this one waits.
            while (s.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 15000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                got += s.readAll();
            }
            // Picks up any bytes that arrived together with the close.
            got += s.readAll();
        }
        times.push_back(clock.elapsed());
        // Only the status line's prefix is checked, not the page's content.
        if (!got.startsWith("HTTP/1.1 200"))
            ++refused;
    }
    // Once sorted, the median is the middle element, which is index 20 for 40 requests.
    std::sort(times.begin(), times.end());
    std::printf("%d slow clients; %d normal requests: median %lld ms, slowest %lld ms, not answered 200: %d "
                "(goal: all under 1000 ms)\n",
                kSlow, kNormal, static_cast<long long>(times[times.size() / 2]), static_cast<long long>(times.back()),
                refused);
    // The server is killed rather than asked to stop, with up to 5 s allowed for it to exit.
    server.kill();
    server.waitForFinished(5000);
    return 0;
}
