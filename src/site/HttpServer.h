#pragma once

#include "site/SiteRouter.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

namespace wm::site {

// Collects the head of one HTTP request from the bytes a client sends, up to
// the empty line that ends it. Lines may end with CR LF or with LF alone.
class RequestReader {
public:
    static constexpr qsizetype kMaxHead = 16 * 1024;
    enum class State { NeedMore, Complete, TooLarge };

    State feed(QByteArrayView bytes);
    State state() const { return state_; }
    // The head without the empty line, once Complete.
    const QByteArray& head() const { return buffer_; }

private:
    QByteArray buffer_;
    qsizetype scanned_ = 0;
    State state_ = State::NeedMore;
};

// The request line of a head: method, target and version, or nothing when
// the line is not one.
struct RequestLine {
    QByteArray method;
    QByteArray target;
};
std::optional<RequestLine> ParseRequestLine(const QByteArray& head);

// A small HTTP/1.1 server for the site, bound to 127.0.0.1 only. It answers
// GET and HEAD, one request per connection, on the thread that owns it.
// Every connection has a fixed time to send its request and take the answer,
// so a slow or stalled client holds no more than its own connection; the
// number of connections open at once is bounded.
class HttpServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kRequestMs = 10000;
    static constexpr int kMaxConnections = 512;

    explicit HttpServer(SiteRouter& router, QObject* parent = nullptr);

    // Listens on 127.0.0.1:`port` (0 picks a free port).
    bool listen(quint16 port);
    quint16 port() const { return server_.serverPort(); }
    QString errorString() const { return server_.errorString(); }

    // The full answer (status line, headers and body) to one request head.
    QByteArray answer(const QByteArray& requestHead);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void reply(QTcpSocket* socket, const QByteArray& bytes);
    void onTimeout(QTcpSocket* socket);

    SiteRouter& router_;
    QTcpServer server_;
    QHash<QTcpSocket*, RequestReader> pending_;
    int open_ = 0;
};

}  // namespace wm::site
