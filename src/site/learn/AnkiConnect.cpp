/*
 * Talks to AnkiConnect over a hand-written HTTP/1.1 exchange on a plain TCP socket, and chains the
 * requests that put one note into Anki. post() checks the address, connects, writes one POST with
 * "Connection: close", then feeds the growing buffer to ParseAnswer (and Unchunk for chunked
 * bodies) until it reports Done, Bad or TooLarge. One QDeadlineTimer spans the connect, the write
 * and every read. call() wraps an action in AnkiConnect's JSON envelope. checkVersion,
 * ensureNoteType, ensureDeck and addNote each turn odd answers into sentences, and send() runs
 * them in that order.
 */
#include "site/learn/AnkiConnect.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QTcpSocket>

#include <algorithm>

namespace wm::site {

namespace {

// A response whose header has not ended within 16384 bytes is given up as TooLarge rather than
// buffered without end.
constexpr qsizetype kMaxHeaderBytes = qsizetype{16} * 1024;

// An HTTP answer read so far.
enum class Parsed { More, Done, Bad, TooLarge };

// Filled by ParseAnswer: the status code from the status line and the body, already unchunked when
// it came in chunks.
struct HttpAnswer {
    int status = 0;
    QByteArray body;
};

// Reads a chunked body from `data` at `at`; Done once the last chunk is in.
Parsed Unchunk(const QByteArray& data, qsizetype at, QByteArray* body)
{
    // The body is cleared because every read reparses the whole buffer from the body's start, so
    // chunks kept on an earlier, incomplete pass must not be appended twice.
    body->clear();
    for (;;) {
        const qsizetype lineEnd = data.indexOf("\r\n", at);
        // More than 64 bytes with no CRLF cannot be a chunk-size line, so the answer is Bad; fewer
        // may still be arriving.
        if (lineEnd < 0)
            return data.size() - at > 64 ? Parsed::Bad : Parsed::More;
        QByteArray sizeText = data.mid(at, lineEnd - at);
        // Chunk extensions after ';' are dropped: "1a;x=y" gives the hex size 0x1a, 26 bytes.
        if (const qsizetype semicolon = sizeText.indexOf(';'); semicolon >= 0)
            sizeText.truncate(semicolon);
        bool ok = false;
        const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0)
            return Parsed::Bad;
        // A zero-size chunk ends the body; any trailer lines after it are not read.
        if (size == 0)
            return Parsed::Done;
        // The running total is checked before the chunk's bytes arrive, so an oversize chunk fails
        // as soon as its size line is in.
        if (body->size() + size > AnkiConnect::kMaxAnswerBytes)
            return Parsed::TooLarge;
        at = lineEnd + 2;
        // The chunk's data and its closing CRLF must both be in: a 5-byte chunk whose data starts
        // at offset 10 needs at least 17 bytes.
        if (data.size() < at + size + 2)
            return Parsed::More;
        body->append(data.constData() + at, static_cast<qsizetype>(size));
        at += size + 2;
    }
}

// Parses what has come of an answer; `closed` once the other side is done.
Parsed ParseAnswer(const QByteArray& data, bool closed, HttpAnswer* answer)
{
    // The header ends at the first blank line; until then only the early checks below can decide.
    const qsizetype headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (data.size() > kMaxHeaderBytes)
            return Parsed::TooLarge;
        // Once five bytes are in and they are not "HTTP/", the peer does not speak HTTP at all, so
        // this fails without waiting for more.
        if (data.size() >= 5 && !data.startsWith("HTTP/"))
            return Parsed::Bad;
        return closed ? Parsed::Bad : Parsed::More;
    }
    // Lines are split on '\n' and trimmed, so a CRLF line loses its '\r'.
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
    // "HTTP/1.1 200 OK" splits into three parts; the status code is the second.
    if (statusLine.size() < 2 || !statusLine[0].startsWith("HTTP/1."))
        return Parsed::Bad;
    bool ok = false;
    answer->status = statusLine[1].toInt(&ok);
    if (!ok)
        return Parsed::Bad;
    qint64 length = -1;
    bool chunked = false;
    // Starts after the status line. A header line with no name before a colon makes the whole
    // answer Bad, and a later Content-Length overrides an earlier one.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return Parsed::Bad;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            length = value.toLongLong(&ok);
            if (!ok || length < 0)
                return Parsed::Bad;
        } else if (name == "transfer-encoding") {
            chunked = value.toLower().contains("chunked");
        }
    }
    const qsizetype bodyStart = headerEnd + 4;
    // Chunked encoding wins over any Content-Length, which is then ignored.
    if (chunked)
        return Unchunk(data, bodyStart, &answer->body);
    // Without chunking, both the announced length and the bytes already received are held to the
    // cap.
    if (length > AnkiConnect::kMaxAnswerBytes || data.size() - bodyStart > AnkiConnect::kMaxAnswerBytes)
        return Parsed::TooLarge;
    if (length >= 0) {
        // Bytes beyond the announced length are ignored; a short body on a closed connection is
        // Bad.
        if (data.size() - bodyStart < length)
            return closed ? Parsed::Bad : Parsed::More;
        answer->body = data.mid(bodyStart, static_cast<qsizetype>(length));
        return Parsed::Done;
    }
    // No length given: the body ends where the connection does.
    if (!closed)
        return Parsed::More;
    answer->body = data.mid(bodyStart);
    return Parsed::Done;
}

// The deadline's time left in milliseconds, clamped at 0 so a wait after expiry returns at once.
int Remaining(const QDeadlineTimer& deadline)
{
    return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
}

// 5000 ms gives "5 seconds", 1000 ms "1 second", 2500 ms "2.5 seconds" (three significant digits).
QString Seconds(std::chrono::milliseconds timeout)
{
    const double seconds = static_cast<double>(timeout.count()) / 1000.0;
    return QString::number(seconds, 'g', 3) + (seconds == 1.0 ? QStringLiteral(" second") : QStringLiteral(" seconds"));
}

// A refusal of `action` in the user's words; other answers as they are.
AnkiConnect::Answer refused(const QString& action, AnkiConnect::Answer answer)
{
    // Only Refused answers are reworded, with the action named; any other failure keeps its own
    // sentence.
    if (answer.failure == AnkiConnect::Failure::Refused)
        answer.message = QStringLiteral("Anki refused the request (%1): %2").arg(action, answer.message);
    return answer;
}

}  // namespace

QString AnkiConnect::DefaultAddress()
{
    return QStringLiteral("http://127.0.0.1:8765");
}

std::optional<QUrl> AnkiConnect::CheckAddress(const QString& address, QString* why)
{
    // Parsed strictly after trimming, so malformed text makes the URL invalid instead of being
    // repaired.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString host = url.host().toLower();
    // QUrl::host() gives an IPv6 host without brackets, so "[::1]" compares as "::1".
    const bool local =
        host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1");
    // port(80) stands in 80 when no port is given; an explicit port 0 is rejected. User info, a
    // query or a fragment also disqualify the address.
    if (url.isValid() && url.scheme().toLower() == QLatin1String("http") && local && url.userInfo().isEmpty() &&
        !url.hasQuery() && !url.hasFragment() && url.port(80) > 0)
        return url;
    if (why)
        *why = QStringLiteral("The AnkiConnect address must be an http address on this computer (127.0.0.1, "
                              "localhost or [::1]), such as %1; \"%2\" is not.")
                   .arg(DefaultAddress(), address.left(200));
    return std::nullopt;
}

// The address is only trimmed here; post() checks it on every request, so a bad one comes back as
// a BadAddress answer, not at construction.
AnkiConnect::AnkiConnect(const QString& address) : address_(address.trimmed()) {}

// The answer's result is left as an undefined QJsonValue.
AnkiConnect::Answer AnkiConnect::fail(Failure failure, const QString& message) const
{
    Answer answer;
    answer.failure = failure;
    answer.message = message;
    return answer;
}

AnkiConnect::Answer AnkiConnect::post(const QByteArray& body)
{
    QString why;
    const auto url = CheckAddress(address_, &why);
    if (!url)
        return fail(Failure::BadAddress, why);
    // Scheme, host and port only, used in every message below.
    const QString where = url->toString(QUrl::RemovePath | QUrl::StripTrailingSlash);
    const QString notAnki = QStringLiteral("Something answers at %1, but it is not AnkiConnect. Check that the "
                                           "AnkiConnect add-on is installed in Anki and that no other program uses "
                                           "that port.")
                                .arg(where);
    const QString timedOut = QStringLiteral("Anki did not answer at %1 within %2. Close any dialog open in Anki "
                                            "and try again.")
                                 .arg(where, Seconds(timeout_));

    // One deadline for the whole exchange: connect, write and read together take at most timeout_.
    QDeadlineTimer deadline(timeout_);
    QTcpSocket socket;
    // NoProxy keeps a system-wide proxy from receiving the request meant for this computer.
    socket.setProxy(QNetworkProxy::NoProxy);
    const QString host = url->host().toLower();
    const QHostAddress target =
        host == QLatin1String("localhost") ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(host);
    socket.connectToHost(target, static_cast<quint16>(url->port(80)));
    // A refused connection means nothing listens (NotRunning); a timeout means TimedOut; any other
    // socket error is NotRunning with the system's own text.
    if (!socket.waitForConnected(Remaining(deadline))) {
        if (socket.error() == QAbstractSocket::ConnectionRefusedError)
            return fail(Failure::NotRunning,
                        QStringLiteral("Anki is not running: nothing answers at %1. Start Anki, with the AnkiConnect "
                                       "add-on installed, and try again.")
                            .arg(where));
        if (socket.error() == QAbstractSocket::SocketTimeoutError || deadline.hasExpired())
            return fail(Failure::TimedOut, timedOut);
        return fail(Failure::NotRunning,
                    QStringLiteral("Anki cannot be reached at %1: %2.").arg(where, socket.errorString()));
    }

    QByteArray request = "POST " + url->path(QUrl::FullyEncoded).toLatin1();
    if (url->path().isEmpty())
        request += '/';
    // Content-Length counts the body's bytes. "Connection: close" makes the server close after its
    // answer, which lets a body without a length end at the close.
    request += " HTTP/1.1\r\nHost: " + url->authority(QUrl::FullyEncoded).toLatin1() +
               "\r\nContent-Type: application/json\r\nAccept: application/json\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    socket.write(request);
    // Writes until every queued byte is sent. A failure that is not a timeout means the peer
    // stopped taking the request, which AnkiConnect would not do.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(Remaining(deadline))) {
            if (socket.error() == QAbstractSocket::SocketTimeoutError || deadline.hasExpired())
                return fail(Failure::TimedOut, timedOut);
            return fail(Failure::NotAnkiConnect, notAnki);
        }
    }

    QByteArray data;
    HttpAnswer answer;
    bool closed = false;
    // Each pass appends what has arrived and reparses all of it. Done is checked before closed, so
    // the pass after a close still parses once with closed set.
    for (;;) {
        data += socket.readAll();
        const Parsed parsed = ParseAnswer(data, closed, &answer);
        if (parsed == Parsed::Done)
            break;
        if (parsed == Parsed::Bad)
            return fail(Failure::NotAnkiConnect, notAnki);
        if (parsed == Parsed::TooLarge)
            return fail(Failure::NotAnkiConnect,
                        QStringLiteral("The program at %1 sent a longer answer than AnkiConnect ever does (over %2 "
                                       "KB); it is not AnkiConnect.")
                            .arg(where)
                            .arg(kMaxAnswerBytes / 1024));
        // A closed connection whose answer is still incomplete (an unfinished chunked body returns
        // More even when closed) cannot be AnkiConnect's.
        if (closed)
            return fail(Failure::NotAnkiConnect, notAnki);
        if (deadline.hasExpired())
            return fail(Failure::TimedOut, timedOut);
        // A failed wait while still connected with a timeout error is TimedOut; any other failure
        // is taken as the peer closing, and the loop reads what is left once more.
        if (!socket.waitForReadyRead(Remaining(deadline))) {
            if (socket.state() == QAbstractSocket::ConnectedState && socket.error() == QAbstractSocket::SocketTimeoutError)
                return fail(Failure::TimedOut, timedOut);
            closed = true;
        }
    }

    // Redirects are rejected. Other status codes are not checked here; the JSON envelope decides.
    if (answer.status >= 300 && answer.status < 400)
        return fail(Failure::NotAnkiConnect,
                    QStringLiteral("The program at %1 answered with a redirect, which Wordmere does not follow "
                                   "(AnkiConnect never redirects). Check the AnkiConnect address.")
                        .arg(where));
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(answer.body, &error);
    const QJsonObject object = json.object();
    // AnkiConnect's answer is always an object with both "result" and "error", so anything else is
    // treated as another program.
    if (error.error != QJsonParseError::NoError || !json.isObject() || !object.contains(QLatin1String("result")) ||
        !object.contains(QLatin1String("error")))
        return fail(Failure::NotAnkiConnect, notAnki);
    const QJsonValue refusal = object.value(QLatin1String("error"));
    // A non-null "error" becomes Refused with its text simplified and cut to 500 characters; a
    // non-string error gets a fixed reason. The result is kept alongside.
    if (!refusal.isNull()) {
        const QString text =
            refusal.isString() ? refusal.toString().simplified().left(500) : QStringLiteral("no reason given");
        Answer out = fail(Failure::Refused, text);
        out.result = object.value(QLatin1String("result"));
        return out;
    }
    Answer out;
    out.result = object.value(QLatin1String("result"));
    return out;
}

AnkiConnect::Answer AnkiConnect::call(const QString& action, const QJsonObject& params)
{
    // "version" is kApiVersion (6), and "params" is added only when there are any.
    QJsonObject request{{QStringLiteral("action"), action}, {QStringLiteral("version"), kApiVersion}};
    if (!params.isEmpty())
        request[QStringLiteral("params")] = params;
    return post(QJsonDocument(request).toJson(QJsonDocument::Compact));
}

AnkiConnect::Answer AnkiConnect::checkVersion()
{
    Answer answer = call(QStringLiteral("version"));
    if (!answer.ok())
        return refused(QStringLiteral("version"), answer);
    // JSON numbers are doubles, so isDouble is the test for a numeric version.
    if (!answer.result.isDouble())
        return fail(Failure::NotAnkiConnect,
                    QStringLiteral("The program at %1 does not answer as AnkiConnect does.").arg(address_));
    const int version = answer.result.toInt();
    // On success the answer's result is the add-on's version number.
    if (version < kApiVersion)
        return fail(Failure::TooOld, QStringLiteral("The AnkiConnect add-on in Anki is too old (version %1; Wordmere "
                                                    "needs version %2 or later). Update it in Anki: Tools, Add-ons.")
                                         .arg(version)
                                         .arg(kApiVersion));
    return answer;
}

AnkiConnect::Answer AnkiConnect::ensureNoteType()
{
    Answer names = call(QStringLiteral("modelNames"));
    if (!names.ok())
        return refused(QStringLiteral("modelNames"), names);
    if (!names.result.isArray())
        return fail(Failure::NotAnkiConnect,
                    QStringLiteral("The program at %1 does not answer as AnkiConnect does.").arg(address_));
    // When the note type exists, the modelNames answer itself is the success, and its result is
    // the list of names.
    if (names.result.toArray().contains(AnkiNoteTypeName()))
        return names;
    // The only card the note type gets, built from the front and back templates.
    const QJsonObject card{{QStringLiteral("Name"), QStringLiteral("Card 1")},
                           {QStringLiteral("Front"), AnkiFrontTemplate()},
                           {QStringLiteral("Back"), AnkiBackTemplate()}};
    Answer made = call(QStringLiteral("createModel"),
                       QJsonObject{{QStringLiteral("modelName"), AnkiNoteTypeName()},
                                   {QStringLiteral("inOrderFields"), QJsonArray::fromStringList(AnkiFieldNames())},
                                   {QStringLiteral("css"), AnkiNoteStyle()},
                                   {QStringLiteral("isCloze"), false},
                                   {QStringLiteral("cardTemplates"), QJsonArray{card}}});
    if (made.failure == Failure::Refused)
        made.message = QStringLiteral("Anki did not make the \"%1\" note type: %2").arg(AnkiNoteTypeName(), made.message);
    return made;
}

AnkiConnect::Answer AnkiConnect::ensureDeck(const QString& deck)
{
    // createDeck is sent every time, since it leaves an existing deck as it is.
    Answer answer = call(QStringLiteral("createDeck"), QJsonObject{{QStringLiteral("deck"), deck}});
    if (answer.failure == Failure::Refused)
        answer.message = QStringLiteral("Anki did not make the deck \"%1\": %2").arg(deck.left(100), answer.message);
    return answer;
}

AnkiConnect::Answer AnkiConnect::addNote(const AnkiNote& note, const QString& deck)
{
    // The same note object goes to canAddNotes and addNote: duplicates disallowed, tagged with a
    // fixed tag.
    const auto noteJson = [&deck](const AnkiNote& n) {
        return QJsonObject{{QStringLiteral("deckName"), deck},
                           {QStringLiteral("modelName"), AnkiNoteTypeName()},
                           {QStringLiteral("fields"), AnkiFields(n)},
                           {QStringLiteral("options"), QJsonObject{{QStringLiteral("allowDuplicate"), false}}},
                           {QStringLiteral("tags"), QJsonArray{QStringLiteral("wordmere")}}};
    };
    // The word is cut to 60 characters, with an ellipsis, for the duplicate message.
    const QString shown = note.word.left(60) + (note.word.size() > 60 ? QStringLiteral("…") : QString());
    Answer duplicate =
        fail(Failure::Duplicate, QStringLiteral("\"%1\" is in Anki already (a note of the %2 note type with the same "
                                                "word), so it was not added again.")
                                     .arg(shown, AnkiNoteTypeName()));
    Answer strange = fail(Failure::NotAnkiConnect,
                          QStringLiteral("The program at %1 does not answer as AnkiConnect does.").arg(address_));

    // Asked first so that a duplicate is reported before any sound is stored.
    Answer can = call(QStringLiteral("canAddNotes"), QJsonObject{{QStringLiteral("notes"), QJsonArray{noteJson(note)}}});
    if (!can.ok())
        return refused(QStringLiteral("canAddNotes"), can);
    const QJsonArray verdicts = can.result.toArray();
    // Exactly one boolean verdict for the one note sent; anything else is not AnkiConnect's shape.
    if (!can.result.isArray() || verdicts.size() != 1 || !verdicts.first().isBool())
        return strange;
    if (!verdicts.first().toBool())
        return duplicate;

    AnkiNote stored = note;
    // Sound is stored only when the note has both a file name and data; otherwise the name is
    // cleared so the Audio field is empty rather than pointing at a missing file.
    if (!note.audioFile.isEmpty() && !note.audio.isEmpty()) {
        Answer media = call(QStringLiteral("storeMediaFile"),
                            QJsonObject{{QStringLiteral("filename"), note.audioFile},
                                        {QStringLiteral("data"), QString::fromLatin1(note.audio.toBase64())}});
        if (media.failure == Failure::Refused)
            media.message = QStringLiteral("Anki did not keep the word's sound: %1").arg(media.message);
        if (!media.ok())
            return media;
        // Anki answers with the name it kept the file under.
        if (media.result.isString() && !media.result.toString().isEmpty())
            stored.audioFile = media.result.toString();
    } else {
        stored.audioFile.clear();
    }

    Answer added = call(QStringLiteral("addNote"), QJsonObject{{QStringLiteral("note"), noteJson(stored)}});
    if (added.failure == Failure::Refused) {
        // A "duplicate" refusal here gives the same answer as canAddNotes would have.
        if (added.message.contains(QLatin1String("duplicate"), Qt::CaseInsensitive))
            return duplicate;
        added.message = QStringLiteral("Anki refused the note: %1").arg(added.message);
        return added;
    }
    // A successful addNote must carry the new note's numeric id.
    if (added.ok() && !added.result.isDouble())
        return fail(Failure::Refused, QStringLiteral("Anki did not add the note (no reason given)."));
    return added;
}

AnkiConnect::Answer AnkiConnect::send(const AnkiNote& note, const QString& deck)
{
    // checkVersion then ensureNoteType through member pointers, each stopping the send on failure;
    // ensureDeck and addNote follow because they take the deck.
    for (const auto& step : {&AnkiConnect::checkVersion, &AnkiConnect::ensureNoteType}) {
        Answer answer = (this->*step)();
        if (!answer.ok())
            return answer;
    }
    Answer deckMade = ensureDeck(deck);
    if (!deckMade.ok())
        return deckMade;
    return addNote(note, deck);
}

}  // namespace wm::site
