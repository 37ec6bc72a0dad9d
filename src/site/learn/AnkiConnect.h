#pragma once

#include "site/learn/AnkiNote.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

namespace wm::site {

// A client of AnkiConnect, the Anki add-on that takes requests as JSON over
// HTTP (its API version 6): each request is {"action", "version": 6,
// "params"}, each answer {"result", "error"}. Every call blocks the calling
// thread (a worker's, never the thread that serves pages) for at most the
// timeout, never follows a redirect and reads at most kMaxAnswerBytes of an
// answer. Every failure comes back as a sentence for the user.
class AnkiConnect {
public:
    static constexpr int kApiVersion = 6;
    static constexpr qint64 kMaxAnswerBytes = qint64{1024} * 1024;
    static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

    // http://127.0.0.1:8765, where the add-on listens unless told otherwise.
    static QString DefaultAddress();

    // The address as the client uses it, or nothing (with the reason in
    // `why`) unless it is an http address on this computer: 127.0.0.1,
    // localhost or [::1]. The notes, their sentences and the request's
    // answers go to that address, so another computer, or a web address
    // typed by mistake, must never receive them.
    static std::optional<QUrl> CheckAddress(const QString& address, QString* why = nullptr);

    enum class Failure {
        None,
        BadAddress,      // not a local http address
        NotRunning,      // nothing listens there (connection refused)
        TimedOut,        // no whole answer in time
        NotAnkiConnect,  // an answer, but not AnkiConnect's (no JSON, another program)
        TooOld,          // AnkiConnect older than version 6
        Refused,         // AnkiConnect's "error"
        Duplicate,       // the note is in Anki already
    };

    struct Answer {
        Failure failure = Failure::None;
        QJsonValue result;
        QString message;  // for the user when failure is not None
        bool ok() const { return failure == Failure::None; }
    };

    explicit AnkiConnect(const QString& address = DefaultAddress());

    const QString& address() const { return address_; }
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

    // One action; `params` left out when empty.
    Answer call(const QString& action, const QJsonObject& params = {});

    // The add-on's version, checked to be 6 or later.
    Answer checkVersion();
    // Makes the "Wordmere" note type unless Anki has it.
    Answer ensureNoteType();
    // Makes the deck unless Anki has it (createDeck keeps an existing one).
    Answer ensureDeck(const QString& deck);
    // Adds one note: refused as a duplicate when canAddNotes says so, its
    // sound stored first with storeMediaFile. The result is the note's id.
    Answer addNote(const AnkiNote& note, const QString& deck);

    // All of the above for one note, in order, stopping at the first failure.
    Answer send(const AnkiNote& note, const QString& deck);

private:
    Answer fail(Failure failure, const QString& message) const;
    // The HTTP exchange: the answer's body, or a failure.
    Answer post(const QByteArray& body);

    QString address_;
    std::chrono::milliseconds timeout_ = kDefaultTimeout;
};

}  // namespace wm::site
