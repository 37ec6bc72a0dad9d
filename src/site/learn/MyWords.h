#pragma once

#include "site/learn/Fsrs.h"
#include "site/learn/Sm2.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

class QSqlDatabase;
class QSqlQuery;

namespace wm::site {

// One word the user looked up, with its flash card.
struct MyWord {
    qint64 id = 0;
    QString word;
    QString pair;     // "en-tr", "de-fr": source and target code
    QString base;     // the base form found ("go" for "went"), or the word
    QString meaning;  // a short meaning for the card's back and the export
    int count = 0;
    QDateTime firstSeen, lastSeen;
    QString sentence;    // the sentence the word was met in; empty when none
    Sm2State card;       // the SM-2 state a card had before it moved to FSRS
    FsrsState memory;    // the FSRS state; stability 0 until the first FSRS review
    qint64 dueDay = 0;   // Julian day the card is due; 0 for a card never reviewed
    qint64 lastDay = 0;  // Julian day of the last review; 0 for a card never reviewed
    int reviews = 0;
    int lapses = 0;  // answers "Again" after the card had been learnt
};

// One flash-card answer as the review log keeps it: the card's state before
// and after, the interval it was given and the days since its last review.
struct ReviewLogEntry {
    qint64 id = 0;
    qint64 wordId = 0;
    QDateTime when;
    qint64 day = 0;  // Julian day of the answer, in the user's calendar
    CardAnswer answer = CardAnswer::Good;
    int intervalDays = 0;  // the interval the answer gave, as the page showed it
    int elapsedDays = 0;   // days since the previous review (0 for the first)
    // Predicted recall at the answer; negative for a card never reviewed.
    double retrievability = -1;
    FsrsState before, after;
    qint64 dueBefore = 0, dueAfter = 0;
    int repsBefore = 0, repsAfter = 0;
    int lapsesBefore = 0, lapsesAfter = 0;
    // The SM-2 state the answer found (what an older version kept).
    double easinessBefore = kSm2FirstEasiness;
    int sm2RepetitionsBefore = 0;
    int sm2IntervalBefore = 0;
};

// The words the user looked up, kept in an SQLite database (Qt's SQL module
// with its SQLite driver). The file is opened on first use; a damaged or
// locked file, or a missing driver, leaves the list unavailable with a
// reason, and the caller goes on without it. A lock is waited for only a
// moment, and after a failure the file is tried again only after a pause, so
// that a look-up never waits long for the list. Each thread that uses the
// list gets its own connection.
//
// The file carries its layout's version (PRAGMA user_version, kSchemaVersion
// now). A file of an earlier layout is brought up to date when it is opened,
// in one transaction: a failure leaves it as it was, usable by the version
// that made it, and says why. A file of a later layout is left alone.
class MyWords {
public:
    // 0: the words and options tables of the first versions; 1: sentences,
    // FSRS memory states and the review log.
    static constexpr int kSchemaVersion = 1;
    // Sentences are kept up to this length.
    static constexpr int kMaxSentence = 2000;

    explicit MyWords(QString databasePath);
    ~MyWords();
    MyWords(const MyWords&) = delete;
    MyWords& operator=(const MyWords&) = delete;

    // "mywords.sqlite" in `folder`.
    static QString PathIn(const QString& folder);
    // The program's list: "mywords.sqlite" in the user's data folder
    // ($XDG_DATA_HOME/wordmere, ~/.local/share/wordmere when unset).
    static QString UserPath();
    // Moves a list an earlier version kept at `former` (beside the settings)
    // to `path`, once: only while `path` has no list of its own (a list
    // there wins, and the former one is left alone). The move is a rename,
    // or across file systems a copy flushed to the disk and renamed before
    // the former file goes; the words are never in neither place. Returns
    // the list to use: `path`, or `former` when it could not be moved now
    // (another program has it open, the new folder cannot be made), with
    // the reason in `note` and on standard error.
    static QString MoveFormerFile(const QString& former, const QString& path, QString* note = nullptr);

    const QString& path() const { return path_; }
    // Opens the database (creating it and its tables when missing). False
    // when it cannot be used; problem() then says why.
    bool open();
    QString problem() const;

    bool paused();
    bool setPaused(bool paused);

    enum class Recorded { Yes, Paused, Failed };
    // Counts one look-up of `word` in `pair` at `when`.
    Recorded record(const QString& word, const QString& pair, const QString& base, const QString& meaning,
                    const QDateTime& when = QDateTime::currentDateTimeUtc());

    // Every word, the most recently looked up first; nothing on failure.
    std::optional<std::vector<MyWord>> list();
    std::optional<MyWord> find(qint64 id);
    std::optional<int> size();
    bool remove(qint64 id);
    bool clear();

    // The word `word` of `pair`, if the list holds it.
    std::optional<MyWord> find(const QString& word, const QString& pair);

    // The sentence the word was met in ('' for none). Leading and trailing
    // space is dropped; false when the word is missing, the sentence is
    // longer than kMaxSentence or the list cannot be written.
    bool setSentence(qint64 id, const QString& sentence);
    // The word's sentence: '' for none, nothing when the word is missing or
    // the list cannot be read.
    std::optional<QString> sentence(qint64 id);

    // The learner's choices kept with the words (the desired retention, ...):
    // the value of `key`, or `fallback` when it was never set or the list
    // cannot be read.
    QString setting(const QString& key, const QString& fallback = {});
    bool setSetting(const QString& key, const QString& value);

    // The flash cards' desired retention: the share of cards the schedule
    // aims to have remembered when they come due.
    double desiredRetention();
    bool setDesiredRetention(double retention);

    // Cards due on `day` (a Julian day), never-reviewed ones included: the
    // longest overdue first, then new cards by their first look-up.
    std::optional<std::vector<MyWord>> dueCards(qint64 day, int count);
    // The next day a card is due after `day`, if any.
    std::optional<qint64> nextDueDay(qint64 day);
    // Schedules the card by FSRS after an answer given on `day` (at `when`)
    // and keeps the answer in the review log; the new state.
    std::optional<MyWord> review(qint64 id, CardAnswer answer, qint64 day,
                                 const QDateTime& when = QDateTime::currentDateTimeUtc());
    // The review log, oldest first; with `wordId`, that word's answers only.
    std::optional<std::vector<ReviewLogEntry>> reviewLog(qint64 wordId = 0);

    // How long a failure keeps the file from being tried again.
    void setRetryPause(std::chrono::milliseconds pause) { retryPause_ = pause; }

private:
    std::optional<QSqlDatabase> connection();
    // The words "SELECT <columns> FROM words " + `rest` selects, with
    // `values` bound in order; nothing when the list cannot be read. The
    // caller holds the lock.
    std::optional<std::vector<MyWord>> selectWords(const QString& rest, const QVariantList& values);
    // Runs `sql` with `values` bound in order and hands back the query to
    // read; nothing (the failure noted) when it cannot run. The caller
    // holds the lock.
    std::optional<QSqlQuery> run(const QString& sql, const QVariantList& values = {});
    bool fail(const QString& what);
    // Brings the file's layout up to kSchemaVersion; false (with the
    // reason in `error`) when it cannot.
    bool migrate(QSqlDatabase& db, QString* error);

    QString path_;
    mutable std::mutex lock_;
    std::map<const void*, QString> connections_;  // thread, connection name
    bool ready_ = false;
    QString problem_;
    std::chrono::steady_clock::time_point retryAfter_{};
    std::chrono::milliseconds retryPause_{5000};
};

}  // namespace wm::site
