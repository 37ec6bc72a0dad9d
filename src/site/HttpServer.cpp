#include "site/HttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

namespace wm::site {

namespace {

constexpr qsizetype kMaxHead = 16 * 1024;
constexpr int kIdleMs = 10000;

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
    case 431:
        return "Request Header Fields Too Large";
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

}  // namespace

HttpServer::HttpServer(SiteRouter& router, QObject* parent) : QObject(parent), router_(router)
{
    connect(&server_, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
}

bool HttpServer::listen(quint16 port)
{
    return server_.listen(QHostAddress::LocalHost, port);
}

QByteArray HttpServer::answer(const QByteArray& requestHead)
{
    const qsizetype lineEnd = requestHead.indexOf("\r\n");
    const QList<QByteArray> parts = requestHead.left(lineEnd < 0 ? requestHead.size() : lineEnd).split(' ');
    if (parts.size() != 3 || !parts[2].startsWith("HTTP/1.") || !parts[1].startsWith('/'))
        return Response(MessagePage(QStringLiteral("Bad request"), QStringLiteral("The request could not be read."), 400),
                        true);
    const bool head = parts[0] == "HEAD";
    if (parts[0] != "GET" && !head)
        return Response(MessagePage(QStringLiteral("Not allowed"), QStringLiteral("This site only answers GET."), 405),
                        true);
    return Response(router_.serveHttpTarget(QString::fromLatin1(parts[1])), !head);
}

void HttpServer::onNewConnection()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        pending_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            pending_.remove(socket);
            socket->deleteLater();
        });
        QTimer::singleShot(kIdleMs, socket, [socket] { socket->abort(); });
    }
}

void HttpServer::onReadyRead(QTcpSocket* socket)
{
    auto it = pending_.find(socket);
    if (it == pending_.end())
        return;
    it.value() += socket->readAll();
    const qsizetype end = it.value().indexOf("\r\n\r\n");
    if (end < 0 && it.value().size() <= kMaxHead)
        return;
    QByteArray reply;
    if (end < 0) {
        reply = Response(MessagePage(QStringLiteral("Request too large"), QStringLiteral("The request is too large."), 431),
                         true);
    } else {
        reply = answer(it.value().left(end));
    }
    pending_.erase(it);
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    socket->write(reply);
    socket->disconnectFromHost();
}

}  // namespace wm::site
