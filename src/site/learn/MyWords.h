#pragma once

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
    Sm2State card;
    qint64 dueDay = 0;  // Julian day the card is due; 0 for a card never reviewed
    int reviews = 0;
};

// The words the user looked up, kept in an SQLite database (Qt's SQL module
// with its SQLite driver). The file is opened on first use; a damaged or
// locked file, or a missing driver, leaves the list unavailable with a
// reason, and the caller goes on without it. A lock is waited for only a
// moment, and after a failure the file is tried again only after a pause, so
// that a look-up never waits long for the list. Each thread that uses the
// list gets its own connection.
class MyWords {
public:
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

    // Cards due on `day` (a Julian day), never-reviewed ones included: the
    // longest overdue first, then new cards by their first look-up.
    std::optional<std::vector<MyWord>> dueCards(qint64 day, int count);
    // The next day a card is due after `day`, if any.
    std::optional<qint64> nextDueDay(qint64 day);
    // Schedules the card after an answer given on `day`; the new state.
    std::optional<MyWord> review(qint64 id, CardAnswer answer, qint64 day);

    // How long a failure keeps the file from being tried again.
    void setRetryPause(std::chrono::milliseconds pause) { retryPause_ = pause; }

private:
    std::optional<QSqlDatabase> connection();
    // The words "SELECT <columns> FROM words " + `rest` selects, with
    // `values` bound in order; nothing when the list cannot be read. The
    // caller holds the lock.
    std::optional<std::vector<MyWord>> selectWords(const QString& rest, const QVariantList& values);
    bool fail(const QString& what);

    QString path_;
    mutable std::mutex lock_;
    std::map<const void*, QString> connections_;  // thread, connection name
    bool ready_ = false;
    QString problem_;
    std::chrono::steady_clock::time_point retryAfter_{};
    std::chrono::milliseconds retryPause_{5000};
};

}  // namespace wm::site
