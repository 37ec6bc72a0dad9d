#pragma once

#include "site/SiteRouter.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTcpServer>

#include <functional>
#include <optional>

class QTcpSocket;

namespace wm::site {

// Collects the head of one HTTP request from the bytes a client sends, up to
// the empty line that ends it. Lines may end with CR LF or with LF alone.
// Bytes that cannot begin an HTTP request line are found as they come, not
// only once a head has ended.
class RequestReader {
public:
    static constexpr qsizetype kMaxHead = qsizetype{16} * 1024;
    enum class State { NeedMore, Complete, TooLarge, NotHttp };

    State feed(QByteArrayView bytes);
    State state() const { return state_; }
    // The head without the empty line, once Complete.
    const QByteArray& head() const { return buffer_; }

private:
    QByteArray buffer_;
    qsizetype scanned_ = 0;
    // How much of the first line has been found to fit a request line.
    qsizetype lineChecked_ = 0;
    State state_ = State::NeedMore;
};

// Whether `bytes` can be the start of an HTTP/1.x request line
// ("METHOD /target HTTP/1.1" and its line end).
bool MayBeRequestLine(QByteArrayView bytes);

// The request line of a head: method, target and version, or nothing when
// the line is not one.
struct RequestLine {
    QByteArray method;
    QByteArray target;
};
std::optional<RequestLine> ParseRequestLine(const QByteArray& head);

// A whole request head: its line and its header fields (names in lower
// case, values trimmed), or nothing when a line is not a header field.
struct RequestHead {
    RequestLine line;
    QList<std::pair<QByteArray, QByteArray>> fields;
    QList<QByteArray> values(QByteArrayView lowerName) const;
};
std::optional<RequestHead> ParseRequestHead(const QByteArray& head);

// A small HTTP/1.1 server for the site, bound to 127.0.0.1 only. It answers
// GET and HEAD, one request per connection, on the thread that owns it
// (slow pages are made on the router's workers meanwhile: see SiteRouter), and
// only to requests for its own address from a browser that has the run's
// token (see HttpAccess.h); another site's pages can change nothing.
// A connection has a few seconds to send its request head and a fixed time
// to take its answer, so a slow or stalled client holds no more than its own
// connection; the time the site takes to make the answer is not counted. The number of connections open at once is bounded:
// at the bound, the oldest connection that has not sent its head yet gives way to the new one.
class HttpServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kHeadMs = 5000;
    static constexpr int kRequestMs = 10000;
    static constexpr int kMaxConnections = 512;

    // `token` is the secret a browser must show (see MakeAccessToken).
    HttpServer(SiteRouter& router, QByteArray token, QObject* parent = nullptr);
    // Closes the connections still open; answers being made find them gone.
    ~HttpServer() override;

    // Listens on 127.0.0.1:`port` (0 picks a free port).
    bool listen(quint16 port);
    quint16 port() const { return server_.serverPort(); }
    QString errorString() const { return server_.errorString(); }
    // The address to open in a browser, with the token.
    QByteArray address() const;

    // The full answer (status line, headers and body) to one request head.
    QByteArray answer(const QByteArray& requestHead);
    // The same, given to `done` on this thread: later when the page takes
    // long, else at once.
    void answerLater(const QByteArray& requestHead, std::function<void(QByteArray)> done);

private:
    struct Pending {
        RequestReader reader;
        quint64 arrival = 0;
    };
    // What to do with a request: its answer at once, or the target and
    // caller the router serves (and whether the answer has a body).
    struct Routed {
        std::optional<QByteArray> answer;
        QString target;
        SiteRouter::Caller caller = SiteRouter::Caller::Own;
        bool withBody = true;
    };
    Routed route(const QByteArray& requestHead) const;
    void onNewConnection();
    // Aborts the connection after `ms` (again from now when called again);
    // stopped with a negative `ms`.
    static void limitLife(QTcpSocket* socket, int ms);
    void onReadyRead(QTcpSocket* socket);
    void reply(QTcpSocket* socket, const QByteArray& bytes);
    void onHeadTimeout(QTcpSocket* socket);
    void forget(QTcpSocket* socket);
    // Closes the connection that has waited longest for its head; false
    // when every open connection has sent its head.
    bool dropOldestPending();

    SiteRouter& router_;
    QByteArray token_;
    QTcpServer server_;
    QHash<QTcpSocket*, Pending> pending_;
    QSet<QTcpSocket*> open_;
    quint64 arrivals_ = 0;
};

}  // namespace wm::site
