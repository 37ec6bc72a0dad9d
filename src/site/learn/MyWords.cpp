/*
 * Keeps the user's looked-up words in an SQLite file, with each word's review schedule, a log of
 * every review answer and a small key–value options table. Each thread gets its own named Qt
 * connection, which connection() opens on first need by applying the first layout and then
 * migrate(); any failure records the problem, marks the store not ready and blocks reopening until
 * a pause has passed. The member functions that touch the file take lock_ and then go through
 * connection(), run() or selectWords(). Read and ReadLog map result columns by position, so their
 * indexes must follow kColumns and kLogColumns. review() computes the FSRS step in memory, then
 * writes the card and its log row in one transaction.
 */
#include "site/learn/MyWords.h"

#include "core/AtomicWrite.h"
#include "core/SettingsFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

namespace wm::site {

namespace {

// Read() takes these columns by index 0 to 17, so this order and Read's indexes change together.
const char kColumns[] =
    "id, word, pair, base, meaning, count, first_seen, last_seen, repetitions, easiness, interval_days, due_day, reviews, "
    "sentence, stability, difficulty, last_day, lapses";

// The 21 columns, in the order ReadLog reads them and review() binds them: the id first, then the
// 20 values review() binds after it.
const char kLogColumns[] =
    "id, word_id, reviewed_at, day, rating, interval_days, elapsed_days, retrievability, stability_before, "
    "difficulty_before, stability_after, difficulty_after, due_before, due_after, reps_before, reps_after, "
    "lapses_before, lapses_after, easiness_before, sm2_repetitions_before, sm2_interval_before";

// The options key under which the desired retention is kept as text.
const char kRetentionKey[] = "desired_retention";

// Times are stored as whole seconds since 1970 and come back as UTC date-times.
MyWord Read(const QSqlQuery& q)
{
    MyWord w;
    w.id = q.value(0).toLongLong();
    w.word = q.value(1).toString();
    w.pair = q.value(2).toString();
    w.base = q.value(3).toString();
    w.meaning = q.value(4).toString();
    w.count = q.value(5).toInt();
    w.firstSeen = QDateTime::fromSecsSinceEpoch(q.value(6).toLongLong(), Qt::UTC);
    w.lastSeen = QDateTime::fromSecsSinceEpoch(q.value(7).toLongLong(), Qt::UTC);
    w.card.repetitions = q.value(8).toInt();
    w.card.easiness = q.value(9).toDouble();
    w.card.intervalDays = q.value(10).toInt();
    w.dueDay = q.value(11).toLongLong();
    w.reviews = q.value(12).toInt();
    w.sentence = q.value(13).toString();
    w.memory.stability = q.value(14).toDouble();
    w.memory.difficulty = q.value(15).toDouble();
    w.lastDay = q.value(16).toLongLong();
    w.lapses = q.value(17).toInt();
    return w;
}

ReviewLogEntry ReadLog(const QSqlQuery& q)
{
    ReviewLogEntry e;
    e.id = q.value(0).toLongLong();
    e.wordId = q.value(1).toLongLong();
    e.when = QDateTime::fromSecsSinceEpoch(q.value(2).toLongLong(), Qt::UTC);
    e.day = q.value(3).toLongLong();
    // The stored integer is cast straight back to an answer, so the number review() writes with
    // FsrsGrade must be one this cast maps back.
    e.answer = FsrsAnswer(q.value(4).toInt());
    e.intervalDays = q.value(5).toInt();
    e.elapsedDays = q.value(6).toInt();
    e.retrievability = q.value(7).toDouble();
    e.before = {q.value(8).toDouble(), q.value(9).toDouble()};
    e.after = {q.value(10).toDouble(), q.value(11).toDouble()};
    e.dueBefore = q.value(12).toLongLong();
    e.dueAfter = q.value(13).toLongLong();
    e.repsBefore = q.value(14).toInt();
    e.repsAfter = q.value(15).toInt();
    e.lapsesBefore = q.value(16).toInt();
    e.lapsesAfter = q.value(17).toInt();
    e.easinessBefore = q.value(18).toDouble();
    e.sm2RepetitionsBefore = q.value(19).toInt();
    e.sm2IntervalBefore = q.value(20).toInt();
    return e;
}

// One statement; false (with the error in `error`) when it fails.
bool Run(QSqlQuery& q, QString* error)
{
    if (q.exec())
        return true;
    *error = q.lastError().text().trimmed();
    // A failure never leaves `error` empty, which matters to Option's callers: for them, an empty
    // error means that the key was not set.
    if (error->isEmpty())
        *error = QStringLiteral("the database did not answer");
    return false;
}

// One statement run without preparing first, so that an error the statement
// meets while it is read (a damaged file) is the one reported.
bool Exec(QSqlDatabase& db, const QString& statement, QString* error)
{
    QSqlQuery q(db);
    if (q.exec(statement))
        return true;
    *error = q.lastError().text().trimmed();
    if (error->isEmpty())
        *error = QStringLiteral("the database did not answer");
    return false;
}

// The value of `key` in the options table, or nothing when it was never set
// (an empty `error`) or cannot be read.
std::optional<QString> Option(QSqlDatabase& db, const QString& key, QString* error)
{
    // `error` is written only when the query fails, so callers pass an empty string and read
    // "still empty" as "no such key".
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT value FROM options WHERE key = ?"));
    q.addBindValue(key);
    if (!Run(q, error))
        return std::nullopt;
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

// Text that does not parse, or parses to infinity or NaN, gives the default; any other value is
// pulled into the allowed range, so a stored "5" reads as kFsrsMostRetention.
double RetentionFrom(const QString& text)
{
    bool ok = false;
    const double r = text.toDouble(&ok);
    if (!ok || !std::isfinite(r))
        return kFsrsDefaultRetention;
    return std::clamp(r, kFsrsLeastRetention, kFsrsMostRetention);
}

}  // namespace

QString MyWords::PathIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("mywords.sqlite"));
}

// The file lies in a "wordmere" folder under DataHomeFolder().
QString MyWords::UserPath()
{
    return PathIn(DataHomeFolder() + QStringLiteral("/wordmere"));
}

// Returns the path the words are to be used from. It is `path` when nothing needs moving: the two
// name one file, `former` is not a regular file, or `path` already exists or is a symlink (an
// existing destination wins over the former file). It is `former` when the move fails, and only
// then is `note` written.
QString MyWords::MoveFormerFile(const QString& former, const QString& path, QString* note)
{
    if (QFileInfo(former).absoluteFilePath() == QFileInfo(path).absoluteFilePath() || !QFileInfo(former).isFile() ||
        QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return path;
    // Reports, on stderr and in `note`, why the words stay where they were, and keeps using the
    // former file.
    const auto stay = [&](const QString& why) {
        const QString text =
            QStringLiteral("my words stay in %1: they could not be moved to %2 (%3)").arg(former, path, why);
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, qPrintable(text));
        if (note)
            *note = text;
        return former;
    };
    // Words still in the write-ahead log go into the file itself first: the
    // last connection to close folds the log in and removes it.
    if (QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        // A connection name of its own, built from an address, so that it cannot clash with the
        // per-thread names connection() uses.
        const QString name = QStringLiteral("wordmere-mywords-move-%1").arg(reinterpret_cast<quintptr>(&former));
        {
            // The inner scope ends the QSqlDatabase handle before removeDatabase, which Qt
            // requires: no handle may still use a connection that is being removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(former);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=150"));
            if (db.open()) {
                // The result is ignored: the size check of the log below decides whether the move
                // goes ahead.
                QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    const QString wal = former + QStringLiteral("-wal");
    // A log still holding data after the checkpoint means another connection keeps it, and moving
    // the main file alone would leave those words behind.
    if (QFileInfo(wal).size() > 0)
        return stay(QStringLiteral("another program has them open"));
    const QString folder = QFileInfo(path).absolutePath();
    if (!MakeSettingsFolder(folder))
        return stay(QStringLiteral("the folder %1 cannot be made").arg(folder));
    QString error;
    // The move's own error text becomes the reason given in the note.
    if (!MoveFileOnce(former, path, &error))
        return stay(error);
    // What is left of the log belongs to no file now.
    QFile::remove(wal);
    QFile::remove(former + QStringLiteral("-shm"));
    return path;
}

// Nothing is opened here; the first call that needs the file opens it through connection().
MyWords::MyWords(QString databasePath) : path_(std::move(databasePath)) {}

// Each thread's connection is closed and then removed, with the handle ended first for the same
// reason as in MoveFormerFile.
MyWords::~MyWords()
{
    for (const auto& [thread, name] : connections_) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

// Returns false so that callers can end with `return fail(...)`. ready_ is shared by all threads,
// so one failure makes every thread reopen its connection on its next call once retryPause_ has
// passed.
bool MyWords::fail(const QString& what)
{
    // The connection is closed and opened afresh on the next try, when no
    // query of the failed call is left.
    problem_ = what;
    ready_ = false;
    retryAfter_ = std::chrono::steady_clock::now() + retryPause_;
    return false;
}

// Callers hold lock_. The fast path returns this thread's open connection while the store is
// ready. Otherwise the connection is set up (again): a thread meeting a ready store without a
// connection of its own runs the whole setup too, which is harmless because every setup statement
// can be repeated.
std::optional<QSqlDatabase> MyWords::connection()
{
    const void* thread = QThread::currentThread();
    auto it = connections_.find(thread);
    if (ready_ && it != connections_.end()) {
        QSqlDatabase db = QSqlDatabase::database(it->second, false);
        if (db.isOpen())
            return db;
    }
    // Within the pause after a failure, calls fail at once instead of opening the file over and
    // over.
    if (!ready_ && std::chrono::steady_clock::now() < retryAfter_)
        return std::nullopt;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        fail(QStringLiteral("Qt's SQLite driver is not installed (Debian package libqt6sql6-sqlite)"));
        return std::nullopt;
    }
    if (it == connections_.end()) {
        // The object's and the thread's addresses keep two MyWords objects or two threads from
        // sharing one Qt connection.
        const QString name = QStringLiteral("wordmere-mywords-%1-%2")
                                 .arg(reinterpret_cast<quintptr>(this))
                                 .arg(reinterpret_cast<quintptr>(thread));
        it = connections_.emplace(thread, name).first;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path_);
        // A lock held by someone else is waited for this long, no longer.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=150"));
    }
    // A connection still open here belongs to a failed state, so it is closed and opened afresh.
    QSqlDatabase db = QSqlDatabase::database(it->second, false);
    if (db.isOpen())
        db.close();
    // The folder of the file is made when missing, so the first look-up can create a new file.
    if (!QFileInfo(path_).absoluteDir().exists() && !QDir().mkpath(QFileInfo(path_).absolutePath())) {
        fail(QStringLiteral("the folder %1 cannot be created").arg(QFileInfo(path_).absolutePath()));
        return std::nullopt;
    }
    if (!db.isOpen() && !db.open()) {
        fail(db.lastError().text().trimmed());
        return std::nullopt;
    }
    QString error;
    // The first versions' layout (schema 0), which migrate() then brings up
    // to date: a new file goes the same way as an old one.
    for (const char* statement :
         {// Write-ahead logging: a look-up's write is an append, made
          // durable at the next checkpoint.
          "PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
          "CREATE TABLE IF NOT EXISTS words ("
          " id INTEGER PRIMARY KEY,"
          " word TEXT NOT NULL COLLATE NOCASE,"
          " pair TEXT NOT NULL,"
          " base TEXT NOT NULL DEFAULT '',"
          " meaning TEXT NOT NULL DEFAULT '',"
          " count INTEGER NOT NULL DEFAULT 1,"
          " first_seen INTEGER NOT NULL,"
          " last_seen INTEGER NOT NULL,"
          " repetitions INTEGER NOT NULL DEFAULT 0,"
          " easiness REAL NOT NULL DEFAULT 2.5,"
          " interval_days INTEGER NOT NULL DEFAULT 0,"
          " due_day INTEGER NOT NULL DEFAULT 0,"
          " reviews INTEGER NOT NULL DEFAULT 0,"
          // Look-ups in the order they came, however close in time.
          " touch INTEGER NOT NULL DEFAULT 0,"
          " UNIQUE (word, pair))",
          "CREATE INDEX IF NOT EXISTS words_by_touch ON words (touch)",
          "CREATE TABLE IF NOT EXISTS options (key TEXT PRIMARY KEY, value TEXT NOT NULL)", "SELECT count(*) FROM words"}) {
        // The last statement in the list, SELECT count(*), reads the words table, so a file that
        // cannot be read fails here, at opening, and not later at first use.
        QSqlQuery q(db);
        // Run without preparing first, so that an error the statement meets
        // while it is read (a damaged file) is the one reported.
        if (!q.exec(QString::fromLatin1(statement))) {
            error = q.lastError().text().trimmed();
            fail(error.isEmpty() ? QStringLiteral("the database did not answer") : error);
            return std::nullopt;
        }
    }
    // A new file reaches this point with user_version 0 and goes through the same migration as an
    // old file.
    if (!migrate(db, &error)) {
        fail(error);
        return std::nullopt;
    }
    // ready_ is set only after the layout and migration have both succeeded; the earlier problem
    // text is dropped.
    ready_ = true;
    problem_.clear();
    return db;
}

// The version is read once without a lock, which is the fast path when the file is current, and
// read again after BEGIN IMMEDIATE because another program may have migrated the file meanwhile; a
// file it has already brought to kSchemaVersion skips the changes, and only user_version is
// rewritten and committed.
bool MyWords::migrate(QSqlDatabase& db, QString* error)
{
    const auto version = [&]() -> std::optional<int> {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
            *error = q.lastError().text().trimmed();
            return std::nullopt;
        }
        return q.value(0).toInt();
    };
    auto found = version();
    if (!found)
        return false;
    // A newer file is refused untouched, so an older program never writes a layout it does not
    // know.
    const auto newer = [&](int v) {
        *error = QStringLiteral("the file was made by a newer version of Wordmere (layout %1; this version reads "
                                "layouts up to %2), and is left as it is")
                     .arg(v)
                     .arg(kSchemaVersion);
        return false;
    };
    if (*found == kSchemaVersion)
        return true;
    if (*found > kSchemaVersion)
        return newer(*found);
    // Taking the write lock first: another program bringing the same file
    // up to date at the same moment does it once, and the other sees it done.
    if (!Exec(db, QStringLiteral("BEGIN IMMEDIATE"), error)) {
        *error = QStringLiteral("the file of your words could not be brought up to date: ") + *error;
        return false;
    }
    // Rolls back and wraps the reason; the rollback's own error, if any, is overwritten by the
    // message.
    const auto undo = [&](const QString& why) {
        Exec(db, QStringLiteral("ROLLBACK"), error);
        *error = QStringLiteral("the file of your words could not be brought up to date, and is left as it was: ") + why;
        return false;
    };
    found = version();
    if (!found)
        return undo(*error);
    if (*found > kSchemaVersion) {
        Exec(db, QStringLiteral("ROLLBACK"), error);
        return newer(*found);
    }
    QString why;
    if (*found < 1) {
        // Every change below runs inside the open transaction, and SQLite's schema changes are
        // transactional, so the new columns and the log table appear together or not at all. The
        // UPDATE fills last_day for cards SM-2 already scheduled: due_day 2460400 with
        // interval_days 10 gives last_day 2460390.
        for (const char* statement :
             {// The sentence the word was met in.
              "ALTER TABLE words ADD COLUMN sentence TEXT NOT NULL DEFAULT ''",
              // FSRS's memory state: 0 until the card's first FSRS review.
              "ALTER TABLE words ADD COLUMN stability REAL NOT NULL DEFAULT 0",
              "ALTER TABLE words ADD COLUMN difficulty REAL NOT NULL DEFAULT 0",
              "ALTER TABLE words ADD COLUMN last_day INTEGER NOT NULL DEFAULT 0",
              "ALTER TABLE words ADD COLUMN lapses INTEGER NOT NULL DEFAULT 0",
              // An SM-2 card was last reviewed its interval before it is due.
              "UPDATE words SET last_day = due_day - interval_days WHERE reviews > 0 AND due_day > 0",
              // Every answer: the state before and after it.
              "CREATE TABLE review_log ("
              " id INTEGER PRIMARY KEY,"
              " word_id INTEGER NOT NULL,"
              " reviewed_at INTEGER NOT NULL,"  // seconds since 1970 (UTC)
              " day INTEGER NOT NULL,"          // Julian day in the user's calendar
              " rating INTEGER NOT NULL,"       // 1 Again, 2 Hard, 3 Good, 4 Easy
              " interval_days INTEGER NOT NULL,"
              " elapsed_days INTEGER NOT NULL,"
              " retrievability REAL NOT NULL,"  // -1 for a new card
              " stability_before REAL NOT NULL, difficulty_before REAL NOT NULL,"
              " stability_after REAL NOT NULL, difficulty_after REAL NOT NULL,"
              " due_before INTEGER NOT NULL, due_after INTEGER NOT NULL,"
              " reps_before INTEGER NOT NULL, reps_after INTEGER NOT NULL,"
              " lapses_before INTEGER NOT NULL, lapses_after INTEGER NOT NULL,"
              " easiness_before REAL NOT NULL, sm2_repetitions_before INTEGER NOT NULL,"
              " sm2_interval_before INTEGER NOT NULL)",
              "CREATE INDEX review_log_by_word ON review_log (word_id)",
              "CREATE INDEX review_log_by_day ON review_log (day)"}) {
            if (!Exec(db, QString::fromLatin1(statement), &why))
                return undo(why);
        }
    }
    // user_version is written in the same transaction as the changes, so the version and the
    // layout never disagree; a failed COMMIT is rolled back too.
    if (!Exec(db, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion), &why) ||
        !Exec(db, QStringLiteral("COMMIT"), &why))
        return undo(why);
    return true;
}

bool MyWords::open()
{
    std::lock_guard lock(lock_);
    return connection().has_value();
}

QString MyWords::problem() const
{
    std::lock_guard lock(lock_);
    return problem_;
}

// Callers hold lock_. Results are read once, in order, so the query is forward-only. On success
// the query is returned before its first row; on failure the store is marked failed.
std::optional<QSqlQuery> MyWords::run(const QString& sql, const QVariantList& values)
{
    auto db = connection();
    if (!db)
        return std::nullopt;
    QSqlQuery q(*db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& value : values)
        q.addBindValue(value);
    QString error;
    if (!Run(q, &error)) {
        fail(error);
        return std::nullopt;
    }
    return q;
}

// A missing row, or a store that cannot be read, counts as not paused.
bool MyWords::paused()
{
    std::lock_guard lock(lock_);
    auto q = run(QStringLiteral("SELECT value FROM options WHERE key = 'paused'"));
    return q && q->next() && q->value(0).toString() == QLatin1String("1");
}

bool MyWords::setPaused(bool paused)
{
    std::lock_guard lock(lock_);
    return run(QStringLiteral("INSERT INTO options (key, value) VALUES ('paused', ?) "
                              "ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
               {paused ? QStringLiteral("1") : QStringLiteral("0")})
        .has_value();
}

// The pause is checked on the same connection before anything is written; a paused list returns
// Paused and stores nothing. In the upsert, word is compared without regard to case (COLLATE
// NOCASE), so "Apple" and "apple" in one pair are a single row that keeps its first spelling. A
// repeat raises count, say 2 to 3, takes last_seen and a new touch one above the highest (say 7 to
// 8), replaces base, and replaces meaning only with a non-empty one.
MyWords::Recorded MyWords::record(const QString& word, const QString& pair, const QString& base, const QString& meaning,
                                  const QDateTime& when)
{
    std::lock_guard lock(lock_);
    auto db = connection();
    if (!db)
        return Recorded::Failed;
    QString error;
    QSqlQuery paused(*db);
    paused.prepare(QStringLiteral("SELECT value FROM options WHERE key = 'paused'"));
    if (!Run(paused, &error)) {
        fail(error);
        return Recorded::Failed;
    }
    if (paused.next() && paused.value(0).toString() == QLatin1String("1"))
        return Recorded::Paused;
    QSqlQuery q(*db);
    q.prepare(QStringLiteral(
        "INSERT INTO words (word, pair, base, meaning, count, first_seen, last_seen, touch) "
        "VALUES (?, ?, ?, ?, 1, ?, ?, (SELECT coalesce(max(touch), 0) + 1 FROM words)) "
        "ON CONFLICT (word, pair) DO UPDATE SET count = count + 1, last_seen = excluded.last_seen, "
        "touch = excluded.touch, "
        "base = excluded.base, meaning = CASE WHEN excluded.meaning <> '' THEN excluded.meaning ELSE meaning END"));
    const qint64 seconds = when.toSecsSinceEpoch();
    // A null text would be bound as NULL, which the columns refuse.
    const auto text = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
    q.addBindValue(text(word));
    q.addBindValue(text(pair));
    q.addBindValue(text(base));
    q.addBindValue(text(meaning));
    q.addBindValue(seconds);
    q.addBindValue(seconds);
    if (!Run(q, &error)) {
        fail(error);
        return Recorded::Failed;
    }
    return Recorded::Yes;
}

// `rest` is appended to the SELECT as it stands, and `values` bind its placeholders in order;
// callers hold lock_.
std::optional<std::vector<MyWord>> MyWords::selectWords(const QString& rest, const QVariantList& values)
{
    auto q = run(QStringLiteral("SELECT %1 FROM words ").arg(QLatin1String(kColumns)) + rest, values);
    if (!q)
        return std::nullopt;
    std::vector<MyWord> out;
    while (q->next())
        out.push_back(Read(*q));
    return out;
}

// touch rises with each look-up, so the last word looked up comes first.
std::optional<std::vector<MyWord>> MyWords::list()
{
    std::lock_guard lock(lock_);
    return selectWords(QStringLiteral("ORDER BY touch DESC"), {});
}

std::optional<MyWord> MyWords::find(qint64 id)
{
    std::lock_guard lock(lock_);
    const auto found = selectWords(QStringLiteral("WHERE id = ?"), {id});
    if (!found || found->empty())
        return std::nullopt;
    return found->front();
}

// The count comes from a query of its own rather than run(), so that a read which returns no row
// also counts as a failure.
std::optional<int> MyWords::size()
{
    std::lock_guard lock(lock_);
    auto db = connection();
    if (!db)
        return std::nullopt;
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT count(*) FROM words"));
    QString error;
    if (!Run(q, &error) || !q.next()) {
        fail(error);
        return std::nullopt;
    }
    return q.value(0).toInt();
}

// The word's log rows go first, then the word, inside one transaction; an id with no row still
// commits and returns true, because deleting no rows is no error.
bool MyWords::remove(qint64 id)
{
    std::lock_guard lock(lock_);
    auto db = connection();
    if (!db)
        return false;
    // The word's answers go with it.
    QString error;
    if (!db->transaction())
        return fail(db->lastError().text().trimmed());
    for (const char* statement : {"DELETE FROM review_log WHERE word_id = ?", "DELETE FROM words WHERE id = ?"}) {
        QSqlQuery q(*db);
        q.prepare(QString::fromLatin1(statement));
        q.addBindValue(id);
        if (!Run(q, &error)) {
            db->rollback();
            return fail(error);
        }
    }
    return db->commit() || fail(db->lastError().text().trimmed());
}

// Empties both tables in one transaction; a failed statement rolls both back.
bool MyWords::clear()
{
    std::lock_guard lock(lock_);
    auto db = connection();
    if (!db)
        return false;
    QString error;
    if (!db->transaction())
        return fail(db->lastError().text().trimmed());
    for (const char* statement : {"DELETE FROM review_log", "DELETE FROM words"}) {
        if (!Exec(*db, QString::fromLatin1(statement), &error)) {
            db->rollback();
            return fail(error);
        }
    }
    return db->commit() || fail(db->lastError().text().trimmed());
}

// word matches without regard to case, through the column's COLLATE NOCASE; pair must match
// exactly.
std::optional<MyWord> MyWords::find(const QString& word, const QString& pair)
{
    std::lock_guard lock(lock_);
    const auto found = selectWords(QStringLiteral("WHERE word = ? AND pair = ?"), {word, pair});
    if (!found || found->empty())
        return std::nullopt;
    return found->front();
}

// The length is checked after trimming and before the lock is taken. An unknown id returns false
// without marking the store failed, because no row changed. A null text is bound as "" because the
// column is NOT NULL.
bool MyWords::setSentence(qint64 id, const QString& sentence)
{
    const QString text = sentence.trimmed();
    if (text.size() > kMaxSentence)
        return false;
    std::lock_guard lock(lock_);
    auto db = connection();
    if (!db)
        return false;
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("UPDATE words SET sentence = ? WHERE id = ?"));
    q.addBindValue(text.isNull() ? QStringLiteral("") : text);
    q.addBindValue(id);
    QString error;
    if (!Run(q, &error))
        return fail(error);
    return q.numRowsAffected() == 1;
}

// A missing id and an unreadable store both give nothing.
std::optional<QString> MyWords::sentence(qint64 id)
{
    std::lock_guard lock(lock_);
    auto q = run(QStringLiteral("SELECT sentence FROM words WHERE id = ?"), {id});
    if (!q || !q->next())
        return std::nullopt;
    return q->value(0).toString();
}

// Gives `fallback` when the store cannot be opened, the key is unset or the read fails; a failed
// read also marks the store failed, so its connection is opened afresh later.
QString MyWords::setting(const QString& key, const QString& fallback)
{
    std::lock_guard lock(lock_);
    auto db = connection();
    if (!db)
        return fallback;
    QString error;
    const auto value = Option(*db, key, &error);
    if (!error.isEmpty())
        fail(error);
    return value.value_or(fallback);
}

bool MyWords::setSetting(const QString& key, const QString& value)
{
    std::lock_guard lock(lock_);
    return run(QStringLiteral("INSERT INTO options (key, value) VALUES (?, ?) "
                              "ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
               {key, value})
        .has_value();
}

// The default goes in as text only so that the same parse and clamp apply to it as to a stored
// value.
double MyWords::desiredRetention()
{
    return RetentionFrom(setting(QString::fromLatin1(kRetentionKey), QString::number(kFsrsDefaultRetention)));
}

// Unlike reading, which clamps, an out-of-range value is refused here. It is stored with four
// significant digits: 0.912345 becomes "0.9123".
bool MyWords::setDesiredRetention(double retention)
{
    if (!std::isfinite(retention) || retention < kFsrsLeastRetention || retention > kFsrsMostRetention)
        return false;
    return setSetting(QString::fromLatin1(kRetentionKey), QString::number(retention, 'g', 4));
}

// "reviews = 0" is 0 for cards already answered and 1 for new ones, so cards under review come
// before new cards; then earliest due, then id. New rows keep due_day 0, so every new card counts
// as due.
std::optional<std::vector<MyWord>> MyWords::dueCards(qint64 day, int count)
{
    std::lock_guard lock(lock_);
    return selectWords(QStringLiteral("WHERE due_day <= ? ORDER BY reviews = 0, due_day, id LIMIT ?"), {day, count});
}

// min() over no rows is NULL, which means that no card falls due after `day`.
std::optional<qint64> MyWords::nextDueDay(qint64 day)
{
    std::lock_guard lock(lock_);
    auto q = run(QStringLiteral("SELECT min(due_day) FROM words WHERE due_day > ?"), {day});
    if (!q || !q->next() || q->value(0).isNull())
        return std::nullopt;
    return q->value(0).toLongLong();
}

// The card is read through selectWords, and the retention through Option on the same connection
// rather than through setting(), which takes lock_ itself. Nothing is written until the schedule
// is worked out in memory.
std::optional<MyWord> MyWords::review(qint64 id, CardAnswer answer, qint64 day, const QDateTime& when)
{
    std::lock_guard lock(lock_);
    const auto found = selectWords(QStringLiteral("WHERE id = ?"), {id});
    if (!found || found->empty())
        return std::nullopt;
    auto db = connection();
    if (!db)
        return std::nullopt;
    QString error;
    const auto retentionText = Option(*db, QString::fromLatin1(kRetentionKey), &error);
    if (!error.isEmpty()) {
        fail(error);
        return std::nullopt;
    }
    const double retention = RetentionFrom(retentionText.value_or(QString::number(kFsrsDefaultRetention)));

    MyWord word = found->front();
    ReviewLogEntry e;
    e.wordId = id;
    e.when = when;
    e.day = day;
    e.answer = answer;
    e.dueBefore = word.dueDay;
    e.repsBefore = word.reviews;
    e.lapsesBefore = word.lapses;
    e.easinessBefore = word.card.easiness;
    e.sm2RepetitionsBefore = word.card.repetitions;
    e.sm2IntervalBefore = word.card.intervalDays;

    // A card SM-2 scheduled until now starts from the state its interval
    // and easiness give (FsrsFromSm2); a card never answered is new.
    FsrsState start = word.memory;
    // A card answered under SM-2 but with no FSRS state yet gets one from its easiness and
    // interval; only a card with no state and no reviews is new.
    if (start.stability <= 0 && word.reviews > 0)
        start = FsrsFromSm2(word.card.easiness, word.card.intervalDays);
    const bool isNew = start.stability <= 0;
    if (!isNew) {
        // Cards without last_day use due day minus interval. With day 2460410 and last 2460400,
        // elapsedDays is 10; a day before the last review gives 0, and very long gaps stop at
        // twice kFsrsMaximumInterval.
        const qint64 last = word.lastDay > 0 ? word.lastDay : word.dueDay - word.card.intervalDays;
        e.elapsedDays = static_cast<int>(std::clamp<qint64>(day - last, 0, qint64{kFsrsMaximumInterval} * 2));
        e.retrievability = FsrsRetrievability(e.elapsedDays, start.stability);
    }
    e.before = isNew ? FsrsState{} : start;
    e.after = isNew ? FsrsFirst(answer) : FsrsNext(start, answer, e.elapsedDays);
    // The next interval follows from the new stability and the desired retention; with day 2460410
    // and an interval of 12, the card falls due on 2460422.
    e.intervalDays = FsrsInterval(e.after.stability, retention);

    word.memory = e.after;
    word.card.intervalDays = e.intervalDays;
    word.dueDay = day + e.intervalDays;
    word.lastDay = day;
    word.reviews += 1;
    // A lapse: a learnt card forgotten on a later day (an "Again" among the
    // same day's repeats is part of learning it).
    if (!isNew && answer == CardAnswer::Again && e.elapsedDays > 0)
        word.lapses += 1;
    e.dueAfter = word.dueDay;
    e.repsAfter = word.reviews;
    e.lapsesAfter = word.lapses;

    if (!db->transaction()) {
        fail(db->lastError().text().trimmed());
        return std::nullopt;
    }
    QSqlQuery update(*db);
    // Only the FSRS fields, interval_days, due_day, last_day, reviews and lapses change; the
    // card's SM-2 easiness and repetitions keep their old values.
    update.prepare(QStringLiteral("UPDATE words SET stability = ?, difficulty = ?, interval_days = ?, due_day = ?, "
                                  "last_day = ?, reviews = ?, lapses = ? WHERE id = ?"));
    for (const QVariant& v : QVariantList{word.memory.stability, word.memory.difficulty, word.card.intervalDays, word.dueDay,
                                          word.lastDay, word.reviews, word.lapses, id})
        update.addBindValue(v);
    QSqlQuery insert(*db);
    // The NULL id lets SQLite assign the row id; the 20 placeholders match the 20 values bound
    // below, in kLogColumns order after id.
    insert.prepare(QStringLiteral("INSERT INTO review_log (%1) VALUES (NULL%2)")
                       .arg(QLatin1String(kLogColumns), QStringLiteral(", ?").repeated(20)));
    for (const QVariant& v : QVariantList{e.wordId,
                                          e.when.toSecsSinceEpoch(),
                                          e.day,
                                          FsrsGrade(e.answer),
                                          e.intervalDays,
                                          e.elapsedDays,
                                          e.retrievability,
                                          e.before.stability,
                                          e.before.difficulty,
                                          e.after.stability,
                                          e.after.difficulty,
                                          e.dueBefore,
                                          e.dueAfter,
                                          e.repsBefore,
                                          e.repsAfter,
                                          e.lapsesBefore,
                                          e.lapsesAfter,
                                          e.easinessBefore,
                                          e.sm2RepetitionsBefore,
                                          e.sm2IntervalBefore})
        insert.addBindValue(v);
    // The insert runs only after the update succeeds. A commit failure leaves `error` empty, so
    // its text is taken from the connection. The caller gets the word only once both rows are
    // committed.
    if (!Run(update, &error) || !Run(insert, &error) || !db->commit()) {
        if (error.isEmpty())
            error = db->lastError().text().trimmed();
        db->rollback();
        fail(error);
        return std::nullopt;
    }
    return word;
}

// A wordId of 0 gives every word's log. Entries come in time order, and by id within the same
// second, which keeps them in the order they were written.
std::optional<std::vector<ReviewLogEntry>> MyWords::reviewLog(qint64 wordId)
{
    std::lock_guard lock(lock_);
    auto q = run(QStringLiteral("SELECT %1 FROM review_log %2 ORDER BY reviewed_at, id")
                     .arg(QLatin1String(kLogColumns), wordId ? QStringLiteral("WHERE word_id = ?") : QString()),
                 wordId ? QVariantList{wordId} : QVariantList{});
    if (!q)
        return std::nullopt;
    std::vector<ReviewLogEntry> out;
    while (q->next())
        out.push_back(ReadLog(*q));
    return out;
}

}  // namespace wm::site
