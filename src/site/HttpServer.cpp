#include "site/HttpServer.h"

#include "site/HttpAccess.h"

#include <QHostAddress>
#include <QPointer>
#include <QSet>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <algorithm>
#include <utility>

namespace wm::site {

namespace {

QByteArray StatusText(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 303:
        return "See Other";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 421:
        return "Misdirected Request";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    default:
        return "Error";
    }
}

// Every answer carries the same rules for the browser: the page's content
// security policy, no framing, no referrer, no guessing of types, no cache.
QByteArray Response(const PageReply& page, bool withBody, const QByteArray& extraHeaders = {})
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(page.status) + ' ' + StatusText(page.status) + "\r\n";
    out += "Content-Type: " + page.mimeType + "\r\n";
    out += "Content-Length: " + QByteArray::number(page.body.size()) + "\r\n";
    out += "Content-Security-Policy: " + ContentSecurityPolicy(page.nonce, PolicyPlace::Header) + "\r\n";
    out += "X-Frame-Options: DENY\r\nReferrer-Policy: no-referrer\r\nX-Content-Type-Options: nosniff\r\n"
           "Cache-Control: no-store\r\n";
    out += extraHeaders;
    out += "Connection: close\r\n\r\n";
    if (withBody)
        out += page.body;
    return out;
}

QByteArray Problem(const QString& title, const QString& text, int status, bool withBody = true)
{
    return Response(MessagePage(title, text, status), withBody);
}

bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

}  // namespace

bool MayBeRequestLine(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    const auto at = [&bytes](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    // The method: a short word of capitals.
    while (i < n && i < 20 && IsUpper(bytes[i]))
        ++i;
    if (i == n)
        return true;
    if (i == 0 || bytes[i] != ' ')
        return false;
    if (++i == n)
        return true;
    // The target: a path, no spaces or control characters.
    if (bytes[i] != '/')
        return false;
    while (i < n && at(i) > 0x20 && at(i) != 0x7f)
        ++i;
    if (i == n)
        return true;
    if (bytes[i] != ' ')
        return false;
    ++i;
    for (const char c : QByteArrayView("HTTP/1.")) {
        if (i == n)
            return true;
        if (bytes[i++] != c)
            return false;
    }
    if (i == n)
        return true;
    if (bytes[i] < '0' || bytes[i] > '9')
        return false;
    if (++i == n)
        return true;
    if (bytes[i] == '\r' && ++i == n)
        return true;
    return bytes[i] == '\n' && i + 1 == n;
}

RequestReader::State RequestReader::feed(QByteArrayView bytes)
{
    if (state_ != State::NeedMore)
        return state_;
    // Only what can still belong to the head is kept.
    buffer_.append(bytes.first(std::min(bytes.size(), kMaxHead + 4 - buffer_.size())));
    // The first line is checked as it comes: junk is refused at once.
    if (lineChecked_ >= 0) {
        const qsizetype lineEnd = buffer_.indexOf('\n', lineChecked_);
        if (!MayBeRequestLine(QByteArrayView(buffer_).first(lineEnd < 0 ? buffer_.size() : lineEnd + 1))) {
            buffer_.clear();
            return state_ = State::NotHttp;
        }
        lineChecked_ = lineEnd < 0 ? buffer_.size() : -1;
    }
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

QList<QByteArray> RequestHead::values(QByteArrayView lowerName) const
{
    QList<QByteArray> out;
    for (const auto& [name, value] : fields)
        if (name == lowerName)
            out << value;
    return out;
}

std::optional<RequestHead> ParseRequestHead(const QByteArray& head)
{
    const auto line = ParseRequestLine(head);
    if (!line)
        return std::nullopt;
    RequestHead out{*line, {}};
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArrayView text = lines[i];
        if (text.endsWith('\r'))
            text.chop(1);
        const qsizetype colon = text.indexOf(':');
        // A field name is a token: no spaces, and a line that continues the
        // one before (obsolete folding) is not accepted either.
        if (colon <= 0)
            return std::nullopt;
        const QByteArrayView name = text.first(colon);
        for (char c : name)
            if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
                return std::nullopt;
        out.fields.append({name.toByteArray().toLower(), text.sliced(colon + 1).trimmed().toByteArray()});
    }
    return out;
}

HttpServer::HttpServer(SiteRouter& router, QByteArray token, QObject* parent)
    : QObject(parent), router_(router), token_(std::move(token))
{
    server_.setListenBacklogSize(kMaxConnections);
    connect(&server_, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
}

HttpServer::~HttpServer()
{
    server_.close();
    const QSet<QTcpSocket*> open = std::exchange(open_, {});
    pending_.clear();
    for (QTcpSocket* socket : open) {
        // Not a word back to this server, which is half gone.
        QObject::disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        delete socket;
    }
}

bool HttpServer::listen(quint16 port)
{
    return server_.listen(QHostAddress::LocalHost, port);
}

QByteArray HttpServer::address() const
{
    return "http://127.0.0.1:" + QByteArray::number(port()) + "/?token=" + token_;
}

HttpServer::Routed HttpServer::route(const QByteArray& requestHead) const
{
    Routed out;
    const auto request = ParseRequestHead(requestHead);
    if (!request) {
        out.answer = Problem(QStringLiteral("Bad request"), QStringLiteral("The request could not be read."), 400);
        return out;
    }
    const bool head = request->line.method == "HEAD";
    const bool withBody = !head;

    // Only requests for the site's own address: a page of a host name that
    // was made to point here cannot read the site.
    const QList<QByteArray> hosts = request->values("host");
    if (hosts.size() != 1 || !IsOwnHost(hosts.first(), port())) {
        PageReply misdirected;
        misdirected.status = 421;
        misdirected.mimeType = "text/plain; charset=utf-8";
        misdirected.body = "This server answers only for its own address.\n";
        out.answer = Response(misdirected, withBody);
        return out;
    }
    if (request->line.method != "GET" && !head) {
        out.answer = Problem(QStringLiteral("Not allowed"), QStringLiteral("This site only answers GET."), 405, withBody);
        return out;
    }

    // The token, from the address printed at the start or from the cookie
    // its first use left.
    const QByteArray cookieName = AccessCookieName(port());
    const std::optional<QByteArray> cookie = CookieValue(request->values("cookie"), cookieName);
    const bool cookieRight = cookie && SameSecret(*cookie, token_);
    const TakenParameter token = TakeQueryParameter(request->line.target, "token");
    if (token.value && (cookieRight || SameSecret(QByteArray::fromPercentEncoding(*token.value), token_))) {
        PageReply moved;
        moved.status = 303;
        moved.mimeType = "text/plain; charset=utf-8";
        moved.body = "See " + token.target + '\n';
        QByteArray headers = "Location: " + token.target + "\r\n";
        if (!cookieRight)
            headers += "Set-Cookie: " + cookieName + '=' + token_ + "; HttpOnly; SameSite=Strict; Path=/\r\n";
        out.answer = Response(moved, withBody, headers);
        return out;
    }
    if (!cookieRight) {
        out.answer = Problem(QStringLiteral("Wordmere site"),
                             QStringLiteral("Open this site with the address that wordmere-site printed where it was "
                                            "started: the one that ends with ?token=..."),
                             403, withBody);
        return out;
    }

    // Another site's page may load the site's pages but change nothing.
    const QList<QByteArray> fetchSite = request->values("sec-fetch-site");
    const QList<QByteArray> origins = request->values("origin");
    const bool crossSite = std::any_of(fetchSite.begin(), fetchSite.end(), [](const QByteArray& v) {
        return v.compare("cross-site", Qt::CaseInsensitive) == 0 || v.compare("same-site", Qt::CaseInsensitive) == 0;
    });
    const bool foreignOrigin =
        std::any_of(origins.begin(), origins.end(), [this](const QByteArray& v) { return !IsOwnOrigin(v, port()); });
    const bool foreign = crossSite || foreignOrigin;
    // This server speaks no WebSocket; a handshake from another origin is
    // refused outright rather than served as a plain request.
    if (!request->values("upgrade").isEmpty() && (foreign || origins.isEmpty())) {
        out.answer = Problem(QStringLiteral("Refused"), QStringLiteral("Only this site's own pages may ask for that."), 403,
                             withBody);
        return out;
    }
    out.target = QString::fromLatin1(token.target);
    out.caller = foreign ? SiteRouter::Caller::Foreign : SiteRouter::Caller::Own;
    out.withBody = withBody;
    return out;
}

QByteArray HttpServer::answer(const QByteArray& requestHead)
{
    const Routed routed = route(requestHead);
    if (routed.answer)
        return *routed.answer;
    return Response(router_.serveHttpTarget(routed.target, routed.caller), routed.withBody);
}

void HttpServer::answerLater(const QByteArray& requestHead, std::function<void(QByteArray)> done)
{
    Routed routed = route(requestHead);
    if (routed.answer) {
        done(std::move(*routed.answer));
        return;
    }
    router_.serveHttpTargetLater(
        routed.target, routed.caller,
        [withBody = routed.withBody, done = std::move(done)](const PageReply& page) { done(Response(page, withBody)); });
}

void HttpServer::onNewConnection()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // At the bound, the connection that has waited longest without
        // sending its head makes room: slow clients cannot shut out others.
        if (open_.size() >= kMaxConnections && !dropOldestPending()) {
            open_.insert(socket);
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
            limitLife(socket, kRequestMs);
            reply(socket, Problem(QStringLiteral("Busy"), QStringLiteral("Too many requests at once."), 503));
            continue;
        }
        open_.insert(socket);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
        // The head has a short time to come; the connection's whole life,
        // answer included, a longer one, but for the time the answer takes
        // to make.
        QTimer::singleShot(kHeadMs, socket, [this, socket] { onHeadTimeout(socket); });
        limitLife(socket, kRequestMs);
        socket->setReadBufferSize(qint64{64} * 1024);
        pending_.insert(socket, Pending{{}, ++arrivals_});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

bool HttpServer::dropOldestPending()
{
    QTcpSocket* oldest = nullptr;
    quint64 arrival = 0;
    for (auto it = pending_.cbegin(); it != pending_.cend(); ++it)
        if (!oldest || it.value().arrival < arrival)
            oldest = it.key(), arrival = it.value().arrival;
    if (!oldest)
        return false;
    forget(oldest);
    oldest->abort();
    return true;
}

void HttpServer::forget(QTcpSocket* socket)
{
    pending_.remove(socket);
    if (open_.remove(socket))
        socket->deleteLater();
}

void HttpServer::onReadyRead(QTcpSocket* socket)
{
    auto it = pending_.find(socket);
    if (it == pending_.end()) {
        socket->readAll();  // after the answer: read and dropped
        return;
    }
    switch (it.value().reader.feed(socket->readAll())) {
    case RequestReader::State::NeedMore:
        return;
    case RequestReader::State::TooLarge:
        reply(socket, Problem(QStringLiteral("Request too large"), QStringLiteral("The request is too large."), 431));
        return;
    case RequestReader::State::NotHttp:
        reply(socket, Problem(QStringLiteral("Bad request"), QStringLiteral("This is not an HTTP request."), 400));
        return;
    case RequestReader::State::Complete: {
        const QByteArray head = it.value().reader.head();
        pending_.erase(it);
        // The client waits for the site now, not the other way round. A
        // client that goes meanwhile takes its socket with it; the answer
        // then finds nobody to go to.
        limitLife(socket, -1);
        answerLater(head,
                    [self = QPointer<HttpServer>(this), guard = QPointer<QTcpSocket>(socket)](const QByteArray& bytes) {
                        if (!self || !guard || !self->open_.contains(guard.data()))
                            return;
                        limitLife(guard.data(), kRequestMs);
                        self->reply(guard.data(), bytes);
                    });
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

void HttpServer::limitLife(QTcpSocket* socket, int ms)
{
    auto* timer = socket->findChild<QTimer*>(QStringLiteral("life"), Qt::FindDirectChildrenOnly);
    if (!timer) {
        if (ms < 0)
            return;
        timer = new QTimer(socket);
        timer->setObjectName(QStringLiteral("life"));
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, [socket] { socket->abort(); });
    }
    if (ms < 0)
        timer->stop();
    else
        timer->start(ms);
}

void HttpServer::onHeadTimeout(QTcpSocket* socket)
{
    if (!pending_.contains(socket))
        return;
    // The head did not come whole in time: say so, then give the client a
    // moment to take the answer.
    reply(socket, Problem(QStringLiteral("Request timeout"), QStringLiteral("The request did not arrive in time."), 408));
    QTimer::singleShot(1000, socket, [socket] { socket->abort(); });
}

}  // namespace wm::site
