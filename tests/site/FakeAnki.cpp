/*
 * Runs a local HTTP server on its own thread that imitates AnkiConnect for tests. The constructor
 * starts the thread and blocks until run() has bound a port and set address_, and the destructor
 * stops the event loop and joins it. Each connection reads the current mode when it arrives and
 * buffers bytes until a whole request is in. It then either answers as that mode says or passes
 * the JSON body to answer(), which records the action and, under lock_, lets act() change the
 * stored note types, decks, notes and media. The setters and getters share lock_ with that thread,
 * so tests may change modes and read state between requests.
 */
#include "FakeAnki.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <optional>

namespace wmtest {

namespace {

// Content-Length is the body's byte size, and with Connection: close the client can rely on either
// to find where the answer ends.
QByteArray HttpAnswer(const QByteArray& status, const QByteArray& type, const QByteArray& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The whole request's body once it is in; empty while more is to come.
std::optional<QByteArray> RequestBody(const QByteArray& data)
{
    // The headers end at the first blank line, and without one the request is not complete. A
    // missing Content-Length counts as 0. Headers ending at 100 with a length of 20 need 124
    // bytes, and any bytes beyond those are ignored.
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    qsizetype length = 0;
    // The header name is matched in any case. Splitting on '\n' leaves '\r' at the end of each
    // value, and trimmed() removes it; 15 is the length of "content-length:".
    for (const QByteArray& line : data.left(end).split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    if (data.size() < end + 4 + length)
        return std::nullopt;
    return data.mid(end + 4, length);
}

}  // namespace

FakeAnki::FakeAnki()
{
    // The wait on ready_ lets tests call address() as soon as construction returns.
    start();
    std::unique_lock hold(readyLock_);
    readyWait_.wait(hold, [this] { return ready_; });
}

FakeAnki::~FakeAnki()
{
    // quit() ends the exec() in run(), and wait() joins the thread, so the server on run()'s stack
    // is gone before the members are destroyed.
    quit();
    wait();
}

void FakeAnki::run()
{
    QTcpServer server;
    // Port 0 lets the system choose a free port, which serverPort() reports below.
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // The mode is read once per connection, so a setMode call affects only later
            // connections.
            Mode mode;
            {
                std::lock_guard hold(lock_);
                mode = mode_;
            }
            if (mode == Mode::NotHttp) {
                // NotHttp sends a banner line and closes without reading the request.
                socket->write("SSH-2.0-OpenSSH_9.2\r\n");
                socket->disconnectFromHost();
                continue;
            }
            // Each connection has its own heap buffer, deleted when the socket is destroyed after
            // it disconnects.
            auto* received = new QByteArray;
            QObject::connect(socket, &QObject::destroyed, [received] { delete received; });
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received, mode] {
                *received += socket->readAll();
                const auto body = RequestBody(*received);
                if (!body)
                    return;
                // The buffer is cleared so that later bytes on this connection begin a new
                // request.
                received->clear();
                switch (mode) {
                // Silent keeps the connection open and never answers.
                case Mode::Silent:
                    return;
                case Mode::Junk:
                    socket->write(HttpAnswer("200 OK", "application/json", "\x01\x02garbage{{{"));
                    break;
                case Mode::WebPage:
                    socket->write(HttpAnswer("200 OK", "text/html", "<html><body>It works!</body></html>"));
                    break;
                case Mode::Redirect:
                    socket->write("HTTP/1.1 302 Found\r\nLocation: http://example.org/\r\nContent-Length: 0\r\n"
                                  "Connection: close\r\n\r\n");
                    break;
                case Mode::Endless: {
                    // The answer has neither a length nor chunking. The timer belongs to the
                    // socket and dies with it; every millisecond it adds 64 KiB of '[', and the
                    // connection is never closed.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n");
                    // More than any answer may be, a piece at a time.
                    auto* timer = new QTimer(socket);
                    QObject::connect(timer, &QTimer::timeout, socket,
                                     [socket] { socket->write(QByteArray(qsizetype{64} * 1024, '[')); });
                    timer->start(1);
                    return;
                }
                case Mode::Chunked: {
                    const QByteArray json = answer(*body);
                    QByteArray out = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: "
                                     "chunked\r\nConnection: close\r\n\r\n";
                    // The body is cut into 7-byte pieces, each prefixed by its size in hex: a
                    // 20-byte answer gives chunks of 7, 7 and 6, then the closing "0" chunk.
                    for (qsizetype at = 0; at < json.size(); at += 7) {
                        const QByteArray piece = json.mid(at, 7);
                        out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
                    }
                    out += "0\r\n\r\n";
                    socket->write(out);
                    break;
                }
                case Mode::Anki:
                // NotHttp never gets here, because its connections skip to the next one above.
                case Mode::NotHttp:
                    socket->write(HttpAnswer("200 OK", "application/json", answer(*body)));
                    break;
                }
                socket->disconnectFromHost();
            });
        }
    });
    {
        std::lock_guard hold(readyLock_);
        // address_ is written before ready_ under readyLock_, and the constructor reads it only
        // after seeing ready_.
        address_ = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
        ready_ = true;
    }
    readyWait_.notify_all();
    exec();
}

QByteArray FakeAnki::answer(const QByteArray& body)
{
    // A body that is not a JSON object yields an empty request, so the action is recorded as empty
    // and the version check fails.
    const QJsonObject request = QJsonDocument::fromJson(body).object();
    const QString action = request.value(QLatin1String("action")).toString();
    QJsonObject out;
    {
        std::lock_guard hold(lock_);
        // Every action is recorded, including those refused or unsupported. The version check
        // comes first, then refusals, then act().
        actions_ << action;
        if (request.value(QLatin1String("version")).toInt() != 6)
            out = {{"result", QJsonValue()}, {"error", "unsupported version"}};
        else if (refusals_.contains(action))
            out = {{"result", QJsonValue()}, {"error", refusals_.value(action)}};
        else
            out = act(action, request.value(QLatin1String("params")).toObject());
    }
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

// With the lock held.
QJsonObject FakeAnki::act(const QString& action, const QJsonObject& params)
{
    // Every reply carries both keys, with null in the unused one.
    const auto result = [](const QJsonValue& value) { return QJsonObject{{"result", value}, {"error", QJsonValue()}}; };
    const auto error = [](const QString& text) { return QJsonObject{{"result", QJsonValue()}, {"error", text}}; };
    // A note is a duplicate when a stored note of the same type has the same value in the first of
    // that type's inOrderFields. Types that are unknown or have no such list never have
    // duplicates.
    const auto duplicate = [this](const QJsonObject& note) {
        const QString type = note.value(QLatin1String("modelName")).toString();
        const QJsonObject fields = note.value(QLatin1String("fields")).toObject();
        const QStringList order = noteTypes_.value(type).value(QLatin1String("inOrderFields")).toVariant().toStringList();
        if (order.isEmpty())
            return false;
        for (const Note& n : notes_)
            if (n.noteType == type && n.fields.value(order.first()) == fields.value(order.first()))
                return true;
        return false;
    };
    if (action == QLatin1String("version"))
        return result(version_);
    if (action == QLatin1String("modelNames"))
        return result(QJsonArray::fromStringList(noteTypes_.keys()));
    if (action == QLatin1String("createModel")) {
        const QString name = params.value(QLatin1String("modelName")).toString();
        if (noteTypes_.contains(name))
            return error(QStringLiteral("Model name already exists"));
        noteTypes_.insert(name, params);
        // Every new note type gets the id 1234.
        return result(QJsonObject{{"name", name}, {"id", 1234}});
    }
    if (action == QLatin1String("createDeck")) {
        const QString deck = params.value(QLatin1String("deck")).toString();
        // Creating an existing deck changes nothing. The id is 1000 plus the deck's position:
        // Default gives 1000, and the first new deck gives 1001.
        if (!decks_.contains(deck))
            decks_ << deck;
        return result(static_cast<qint64>(1000 + decks_.indexOf(deck)));
    }
    if (action == QLatin1String("canAddNotes")) {
        QJsonArray verdicts;
        // Each note gets one boolean, and only duplicates count here, not unknown decks or types.
        for (const auto& note : params.value(QLatin1String("notes")).toArray())
            verdicts.append(!duplicate(note.toObject()));
        return result(verdicts);
    }
    if (action == QLatin1String("storeMediaFile")) {
        const QString name = params.value(QLatin1String("filename")).toString();
        // Media is kept decoded, and a second file with the same name replaces the first.
        media_.insert(name, QByteArray::fromBase64(params.value(QLatin1String("data")).toString().toLatin1()));
        return result(name);
    }
    if (action == QLatin1String("addNote")) {
        const QJsonObject note = params.value(QLatin1String("note")).toObject();
        const QString deck = note.value(QLatin1String("deckName")).toString();
        const QString type = note.value(QLatin1String("modelName")).toString();
        // The deck is checked first, then the note type, then duplicates, and the first failure is
        // the error.
        if (!decks_.contains(deck))
            return error(QStringLiteral("deck was not found: ") + deck);
        if (!noteTypes_.contains(type))
            return error(QStringLiteral("model was not found: ") + type);
        if (duplicate(note))
            return error(QStringLiteral("cannot create note because it is a duplicate"));
        notes_.push_back(Note{deck, type, note.value(QLatin1String("fields")).toObject(),
                              note.value(QLatin1String("tags")).toVariant().toStringList()});
        // The id is a fixed base plus the note count, so the first note gets 1700000000001.
        return result(static_cast<qint64>(1700000000000 + static_cast<qint64>(notes_.size())));
    }
    return error(QStringLiteral("unsupported action"));
}

void FakeAnki::setMode(Mode mode)
{
    std::lock_guard hold(lock_);
    mode_ = mode;
}

void FakeAnki::setVersion(int version)
{
    std::lock_guard hold(lock_);
    version_ = version;
}

// Nothing in the class removes a refusal, and a second call for the same action replaces its error
// text.
void FakeAnki::refuse(const QString& action, const QString& error)
{
    std::lock_guard hold(lock_);
    refusals_.insert(action, error);
}

// Each getter returns a copy made under lock_, so the test keeps a snapshot while the server
// thread goes on changing its own state.
QStringList FakeAnki::noteTypes() const
{
    std::lock_guard hold(lock_);
    return noteTypes_.keys();
}

QJsonObject FakeAnki::noteType(const QString& name) const
{
    std::lock_guard hold(lock_);
    return noteTypes_.value(name);
}

QStringList FakeAnki::decks() const
{
    std::lock_guard hold(lock_);
    return decks_;
}

std::vector<FakeAnki::Note> FakeAnki::notes() const
{
    std::lock_guard hold(lock_);
    return notes_;
}

QMap<QString, QByteArray> FakeAnki::media() const
{
    std::lock_guard hold(lock_);
    return media_;
}

QStringList FakeAnki::actions() const
{
    std::lock_guard hold(lock_);
    return actions_;
}

}  // namespace wmtest
