// wordmere-site while slow work runs: a first de→tr gloss on a cold cache
// (the dictionaries' tables are built then), then 200 spoken words at once.
// Meanwhile a normal page (the search box) is asked for every 50 ms; the
// bench prints how long those took (goal: under 100 ms), beside the floor:
// the same page asked for with nothing else going on, in the same run.
// Asserts nothing.
//
//   wordmere-bench-heavy-work [PATH-TO-wordmere-site]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// One request on its own connection, timed from the start to the last byte.
struct Request {
    QTcpSocket socket;
    QElapsedTimer clock;
    QByteArray got;
    qint64 tookMs = -1;

    Request(quint16 port, const QByteArray& bytes)
    {
        clock.start();
        QObject::connect(&socket, &QTcpSocket::connected, [this, bytes] { socket.write(bytes); });
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { got += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] {
            got += socket.readAll();
            tookMs = clock.elapsed();
        });
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    bool done() const { return tookMs >= 0; }
    int status() const { return got.startsWith("HTTP/1.1 ") ? got.mid(9, 3).toInt() : 0; }
};

void RunUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

struct Figures {
    qint64 median = 0, worst = 0;
    int count = 0, failed = 0;
};

Figures Summarise(const std::vector<std::unique_ptr<Request>>& requests)
{
    Figures f;
    std::vector<qint64> times;
    for (const auto& r : requests) {
        if (r->status() != 200)
            ++f.failed;
        if (r->done())
            times.push_back(r->tookMs);
    }
    f.count = static_cast<int>(requests.size());
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        f.median = times[times.size() / 2];
        f.worst = times.back();
    }
    return f;
}

void Print(const char* what, const Figures& f)
{
    std::printf("%-44s %4d pages  median %5lld ms  worst %5lld ms  not 200: %d\n", what, f.count,
                static_cast<long long>(f.median), static_cast<long long>(f.worst), f.failed);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString program = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QCoreApplication::applicationDirPath() + QStringLiteral("/wordmere-site");
    // A cache of its own, empty: the first gloss builds its tables.
    QTemporaryDir cache;
    QProcess server;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
    server.setProcessEnvironment(env);
    server.start(program, {QStringLiteral("--port"), QStringLiteral("0")});
    if (!server.waitForStarted(10000) || !server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "wordmere-bench-heavy-work: %s did not start\n", qPrintable(program));
        return 1;
    }
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral(":([0-9]+)/\\?token=(\\S+)")).match(QString::fromUtf8(server.readLine()));
    if (!m.hasMatch()) {
        std::fprintf(stderr, "wordmere-bench-heavy-work: no address printed\n");
        return 1;
    }
    const auto port = static_cast<quint16>(m.captured(1).toUInt());
    const QByteArray fields = " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\nCookie: wordmere-site-" +
                              QByteArray::number(port) + '=' + m.captured(2).toLatin1() + "\r\n\r\n";
    const QByteArray page = "GET /en/dictionary/searchbox.aspx" + fields;

    // Normal pages every 50 ms while `busy` says so.
    const auto pagesWhile = [&](const std::function<bool()>& busy) {
        std::vector<std::unique_ptr<Request>> pages;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { pages.push_back(std::make_unique<Request>(port, page)); });
        tick.start(50);
        RunUntil([&] { return !busy() && !pages.empty(); }, 120000);
        tick.stop();
        RunUntil([&] { return std::all_of(pages.begin(), pages.end(), [](const auto& p) { return p->done(); }); }, 30000);
        return pages;
    };

    // The floor: the page alone, one at a time.
    std::vector<std::unique_ptr<Request>> alone;
    for (int i = 0; i < 40; ++i) {
        alone.push_back(std::make_unique<Request>(port, page));
        RunUntil([&] { return alone.back()->done(); }, 10000);
    }
    Print("floor (nothing else going on)", Summarise(alone));

    Request gloss(port, "GET /en/dictionary/gloss.aspx?from=de&to=tr&text=Das%20Haus%20ist%20gross%20und%20alt" + fields);
    const auto duringGloss = pagesWhile([&] { return !gloss.done(); });
    std::printf("cold de-tr gloss: %lld ms, status %d\n", static_cast<long long>(gloss.tookMs), gloss.status());
    Print("during the cold gloss", Summarise(duringGloss));

    std::vector<std::unique_ptr<Request>> says;
    says.reserve(200);
    for (int i = 0; i < 200; ++i)
        says.push_back(std::make_unique<Request>(port, "GET /en/games/flashcards/say.aspx?lang=en&text=word" +
                                                           QByteArray::number(i) + fields));
    const auto duringSpeech =
        pagesWhile([&] { return !std::all_of(says.begin(), says.end(), [](const auto& s) { return s->done(); }); });
    Print("200 say.aspx at once (their own times)", Summarise(says));
    Print("during the 200 say.aspx", Summarise(duringSpeech));

    server.kill();
    server.waitForFinished(5000);
    return 0;
}
