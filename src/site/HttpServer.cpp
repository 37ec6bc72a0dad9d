#include "site/HttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

namespace wm::site {

namespace {

QByteArray StatusText(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    default:
        return "Error";
    }
}

QByteArray Response(const PageReply& page, bool withBody)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(page.status) + ' ' + StatusText(page.status) + "\r\n";
    out += "Content-Type: " + page.mimeType + "\r\n";
    out += "Content-Length: " + QByteArray::number(page.body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n";
    if (withBody)
        out += page.body;
    return out;
}

QByteArray Problem(const QString& title, const QString& text, int status)
{
    return Response(MessagePage(title, text, status), true);
}

}  // namespace

RequestReader::State RequestReader::feed(QByteArrayView bytes)
{
    if (state_ != State::NeedMore)
        return state_;
    // Only what can still belong to the head is kept.
    buffer_.append(bytes.first(std::min(bytes.size(), kMaxHead + 4 - buffer_.size())));
    // The head ends at an empty line: LF, then an optional CR, then LF.
    for (qsizetype i = buffer_.indexOf('\n', scanned_); i >= 0; i = buffer_.indexOf('\n', i + 1)) {
        qsizetype next = i + 1;
        if (next < buffer_.size() && buffer_[next] == '\r')
            ++next;
        if (next >= buffer_.size()) {
            scanned_ = i;  // look at this line end again when more comes
            break;
        }
        if (buffer_[next] == '\n') {
            qsizetype end = i;
            if (end > 0 && buffer_[end - 1] == '\r')
                --end;
            if (end > kMaxHead)
                break;
            buffer_.truncate(end);
            return state_ = State::Complete;
        }
        scanned_ = i + 1;
    }
    if (buffer_.size() > kMaxHead) {
        buffer_.clear();
        return state_ = State::TooLarge;
    }
    return state_;
}

std::optional<RequestLine> ParseRequestLine(const QByteArray& head)
{
    qsizetype lineEnd = head.indexOf('\n');
    if (lineEnd < 0)
        lineEnd = head.size();
    QByteArrayView line = QByteArrayView(head).first(lineEnd);
    if (line.endsWith('\r'))
        line.chop(1);
    const QList<QByteArray> parts = line.toByteArray().split(' ');
    if (parts.size() != 3 || !parts[2].startsWith("HTTP/1.") || !parts[1].startsWith('/') || parts[0].isEmpty())
        return std::nullopt;
    for (char c : parts[1])
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return std::nullopt;
    return RequestLine{parts[0], parts[1]};
}

HttpServer::HttpServer(SiteRouter& router, QObject* parent) : QObject(parent), router_(router)
{
    server_.setListenBacklogSize(kMaxConnections);
    connect(&server_, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
}

bool HttpServer::listen(quint16 port)
{
    return server_.listen(QHostAddress::LocalHost, port);
}

QByteArray HttpServer::answer(const QByteArray& requestHead)
{
    const auto line = ParseRequestLine(requestHead);
    if (!line)
        return Problem(QStringLiteral("Bad request"), QStringLiteral("The request could not be read."), 400);
    const bool head = line->method == "HEAD";
    if (line->method != "GET" && !head)
        return Problem(QStringLiteral("Not allowed"), QStringLiteral("This site only answers GET."), 405);
    return Response(router_.serveHttpTarget(QString::fromLatin1(line->target)), !head);
}

void HttpServer::onNewConnection()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++open_;
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            pending_.remove(socket);
            --open_;
            socket->deleteLater();
        });
        // The connection's whole life, answer included, is bounded.
        QTimer::singleShot(kRequestMs, socket, [this, socket] { onTimeout(socket); });
        if (open_ > kMaxConnections) {
            reply(socket, Problem(QStringLiteral("Busy"), QStringLiteral("Too many requests at once."), 503));
            continue;
        }
        socket->setReadBufferSize(64 * 1024);
        pending_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void HttpServer::onReadyRead(QTcpSocket* socket)
{
    auto it = pending_.find(socket);
    if (it == pending_.end()) {
        socket->readAll();  // after the answer: read and dropped
        return;
    }
    switch (it.value().feed(socket->readAll())) {
    case RequestReader::State::NeedMore:
        return;
    case RequestReader::State::TooLarge:
        pending_.erase(it);
        reply(socket, Problem(QStringLiteral("Request too large"), QStringLiteral("The request is too large."), 431));
        return;
    case RequestReader::State::Complete: {
        const QByteArray head = it.value().head();
        pending_.erase(it);
        reply(socket, answer(head));
        return;
    }
    }
}

void HttpServer::reply(QTcpSocket* socket, const QByteArray& bytes)
{
    pending_.remove(socket);
    socket->write(bytes);
    // Once the answer is out, the sending side is shut and whatever the client
    // still sends is read and dropped until it closes: closing with unread
    // bytes would reset the connection and could lose the answer on its way.
    const auto shutWhenSent = [socket] {
        if (socket->bytesToWrite() == 0 && socket->state() == QAbstractSocket::ConnectedState)
            ::shutdown(static_cast<int>(socket->socketDescriptor()), SHUT_WR);
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, shutWhenSent);
    socket->flush();
    shutWhenSent();
}

void HttpServer::onTimeout(QTcpSocket* socket)
{
    if (pending_.contains(socket)) {
        // The request did not come whole in time: say so, then give the
        // client a moment to take the answer.
        reply(socket,
              Problem(QStringLiteral("Request timeout"), QStringLiteral("The request did not arrive in time."), 408));
        QTimer::singleShot(1000, socket, [socket] { socket->abort(); });
        return;
    }
    socket->abort();
}

}  // namespace wm::site
