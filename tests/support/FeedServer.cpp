/*
 * Serves canned HTTP answers on localhost for the feed tests. Each accepted socket gets its own
 * heap buffer, and readyRead gathers bytes into it until the blank line that ends the request
 * head. answer() then records the head, picks a reply by path and writes it, usually closing the
 * connection afterwards. The "answered" property keeps each connection to a single answer. The
 * buffer is freed and the socket scheduled for deletion when it disconnects. Url gives a usable
 * port only after Listen has succeeded.
 */
#include "FeedServer.h"

#include <QFile>
#include <QTcpSocket>

namespace wmtest {

namespace {

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(WM_NEWS_FIXTURES "/") + name);
    // A missing fixture gives an empty body, not an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray response(const QByteArray& status, const QByteArray& headers, const QByteArray& body)
{
    // Each header passed in must end in \r\n; "Connection: close" together with the disconnect in
    // answer means one request per connection.
    return "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + headers +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The header says: RIFF size 36 + 800 = 836, fmt size 16, PCM format 1, one channel, 8000 Hz, byte
// rate 8000, block align 1, 8 bits. 0x80 is the 8-bit zero level, so ReadWave finds an rms of 0.
QByteArray wave()
{
    // 0.1 s of silence, 8 kHz mono 8-bit.
    const int samples = 800;
    QByteArray data(samples, char(0x80));
    QByteArray w = "RIFF";
    // Writes the low byte first: 836 with 4 bytes gives 0x44 0x03 0x00 0x00.
    const auto le = [](quint32 v, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out += char((v >> (8 * i)) & 0xff);
        return out;
    };
    const auto le32 = [&le](quint32 v) { return le(v, 4); };
    const auto le16 = [&le](quint16 v) { return le(v, 2); };
    w += le32(36 + samples) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(8000) + le16(1) + le16(8);
    w += "data" + le32(samples) + data;
    return w;
}

}  // namespace

FeedServer::FeedServer(QObject* parent) : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Parenting the socket to the server lets Close find it with findChildren.
            socket->setParent(this);
            auto* buffer = new QByteArray;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                // Bytes after the head are ignored. Later readyRead signals only grow the buffer.
                if (end >= 0 && !socket->property("answered").toBool()) {
                    socket->setProperty("answered", true);
                    answer(socket, buffer->left(end));
                }
            });
            connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
                delete buffer;
                socket->deleteLater();
            });
        }
    });
}

bool FeedServer::Listen()
{
    // port_ starts at 0, so the first Listen takes any free port. A later Listen asks for that
    // same port again.
    if (!server_.listen(QHostAddress::LocalHost, port_))
        return false;
    port_ = server_.serverPort();
    return true;
}

void FeedServer::Close()
{
    server_.close();
    for (QTcpSocket* socket : findChildren<QTcpSocket*>())
        socket->abort();
}

QString FeedServer::Url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

void FeedServer::answer(QTcpSocket* socket, const QByteArray& head)
{
    requests_ << head;
    // "GET /rss.xml HTTP/1.1" gives "/rss.xml". A query string stays in the path, so "/rss.xml?x"
    // gets a 404, and a head with no space gives an empty path and a 404.
    const QByteArray path = head.split(' ').value(1);
    const QByteArray xml = "Content-Type: application/rss+xml; charset=utf-8\r\n";
    QByteArray out;
    if (path == "/rss.xml" || path == "/atom.xml" || path == "/hostile.xml" || path == "/broken.xml" ||
        path == "/turkish.xml") {
        // mid(1) drops the leading slash to form the fixture's file name.
        out = response("200 OK", xml, fixture(QString::fromLatin1(path.mid(1))));
    } else if (path == "/cookie.xml") {
        out = response("200 OK", xml + "Set-Cookie: tracker=42; Path=/\r\n", fixture(QStringLiteral("rss.xml")));
    } else if (path == "/audio.wav") {
        out = response("200 OK", "Content-Type: audio/wav\r\n", wave());
    } else if (path == "/slow.xml") {
        // Announces 5000 bytes, sends 4 and keeps the connection open, so the client keeps
        // waiting.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nContent-Length: 5000\r\n\r\n<rss");
        return;
    } else if (path == "/big.xml") {
        out = response("200 OK", xml,
                       "<rss version=\"2.0\"><channel><title>" + QByteArray(bigBytes, 'x') + "</title></channel></rss>");
    } else if (path == "/endless.xml") {
        // With no Content-Length, the disconnect is what ends the body.
        socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: application/rss+xml\r\n\r\n");
        socket->write("<rss version=\"2.0\"><channel><title>" + QByteArray(bigBytes, 'x'));
        socket->disconnectFromHost();
        return;
    } else if (path.startsWith("/redirect/")) {
        // "/redirect/2" points to "/redirect/1", then "/redirect/0", then "/rss.xml": three
        // redirects in all. A non-numeric N reads as 0 and points straight to "/rss.xml".
        const int n = path.mid(10).toInt();
        const QByteArray to = n > 0 ? "/redirect/" + QByteArray::number(n - 1) : QByteArray("/rss.xml");
        out = response("302 Found", "Location: " + to + "\r\n", {});
    } else if (path == "/to-file") {
        out = response("302 Found", "Location: file:///etc/passwd\r\n", {});
    } else {
        out = response("404 Not Found", "Content-Type: text/plain\r\n", "not here");
    }
    socket->write(out);
    socket->disconnectFromHost();
}

}  // namespace wmtest
