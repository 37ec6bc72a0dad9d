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

#include <cerrno>
#include <cstdio>

namespace wm::site {

namespace {

const char kColumns[] =
    "id, word, pair, base, meaning, count, first_seen, last_seen, repetitions, easiness, interval_days, due_day, reviews";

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
    return w;
}

// One statement; false (with the error in `error`) when it fails.
bool Run(QSqlQuery& q, QString* error)
{
    if (q.exec())
        return true;
    *error = q.lastError().text().trimmed();
    if (error->isEmpty())
        *error = QStringLiteral("the database did not answer");
    return false;
}

}  // namespace

QString MyWords::PathIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("mywords.sqlite"));
}

QString MyWords::UserPath()
{
    return PathIn(DataHomeFolder() + QStringLiteral("/wordmere"));
}

QString MyWords::MoveFormerFile(const QString& former, const QString& path, QString* note)
{
    if (QFileInfo(former).absoluteFilePath() == QFileInfo(path).absoluteFilePath() || !QFileInfo(former).isFile() ||
        QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return path;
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
        const QString name = QStringLiteral("wordmere-mywords-move-%1").arg(reinterpret_cast<quintptr>(&former));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(former);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=150"));
            if (db.open()) {
                QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    const QString wal = former + QStringLiteral("-wal");
    if (QFileInfo(wal).size() > 0)
        return stay(QStringLiteral("another program has them open"));
    const QString folder = QFileInfo(path).absolutePath();
    if (!MakeSettingsFolder(folder))
        return stay(QStringLiteral("the folder %1 cannot be made").arg(folder));
    QString error;
    if (!MoveFileOnce(former, path, &error))
        return stay(error);
    // What is left of the log belongs to no file now.
    QFile::remove(wal);
    QFile::remove(former + QStringLiteral("-shm"));
    return path;
}

MyWords::MyWords(QString databasePath) : path_(std::move(databasePath)) {}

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

bool MyWords::fail(const QString& what)
{
    // The connection is closed and opened afresh on the next try, when no
    // query of the failed call is left.
    problem_ = what;
    ready_ = false;
    retryAfter_ = std::chrono::steady_clock::now() + retryPause_;
    return false;
}

std::optional<QSqlDatabase> MyWords::connection()
{
    const void* thread = QThread::currentThread();
    auto it = connections_.find(thread);
    if (ready_ && it != connections_.end()) {
        QSqlDatabase db = QSqlDatabase::database(it->second, false);
        if (db.isOpen())
            return db;
    }
    if (!ready_ && std::chrono::steady_clock::now() < retryAfter_)
        return std::nullopt;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        fail(QStringLiteral("Qt's SQLite driver is not installed (Debian package libqt6sql6-sqlite)"));
        return std::nullopt;
    }
    if (it == connections_.end()) {
        const QString name = QStringLiteral("wordmere-mywords-%1-%2")
                                 .arg(reinterpret_cast<quintptr>(this))
                                 .arg(reinterpret_cast<quintptr>(thread));
        it = connections_.emplace(thread, name).first;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path_);
        // A lock held by someone else is waited for this long, no longer.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=150"));
    }
    QSqlDatabase db = QSqlDatabase::database(it->second, false);
    if (db.isOpen())
        db.close();
    if (!QFileInfo(path_).absoluteDir().exists() && !QDir().mkpath(QFileInfo(path_).absolutePath())) {
        fail(QStringLiteral("the folder %1 cannot be created").arg(QFileInfo(path_).absolutePath()));
        return std::nullopt;
    }
    if (!db.isOpen() && !db.open()) {
        fail(db.lastError().text().trimmed());
        return std::nullopt;
    }
    QString error;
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
        QSqlQuery q(db);
        // Run without preparing first, so that an error the statement meets
        // while it is read (a damaged file) is the one reported.
        if (!q.exec(QString::fromLatin1(statement))) {
            error = q.lastError().text().trimmed();
            fail(error.isEmpty() ? QStringLiteral("the database did not answer") : error);
            return std::nullopt;
        }
    }
    ready_ = true;
    problem_.clear();
    return db;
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

bool MyWords::paused()
{
    std::lock_guard lock(lock_);
    auto db = connection();
    if (!db)
        return false;
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT value FROM options WHERE key = 'paused'"));
    QString error;
    if (!Run(q, &error))
        return fail(error);
    return q.next() && q.value(0).toString() == QLatin1String("1");
}

bool MyWords::setPaused(bool paused)
{
    std::lock_guard lock(lock_);
    auto db = connection();
    if (!db)
        return false;
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO options (key, value) VALUES ('paused', ?) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value"));
    q.addBindValue(paused ? QStringLiteral("1") : QStringLiteral("0"));
    QString error;
    return Run(q, &error) || fail(error);
}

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
    q.addBindValue(word);
    q.addBindValue(pair);
    q.addBindValue(base);
    q.addBindValue(meaning);
    q.addBindValue(seconds);
    q.addBindValue(seconds);
    if (!Run(q, &error)) {
        fail(error);
        return Recorded::Failed;
    }
    return Recorded::Yes;
}

std::optional<std::vector<MyWord>> MyWords::selectWords(const QString& rest, const QVariantList& values)
{
    auto db = connection();
    if (!db)
        return std::nullopt;
    QSqlQuery q(*db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM words ").arg(QLatin1String(kColumns)) + rest);
    for (const QVariant& value : values)
        q.addBindValue(value);
    QString error;
    if (!Run(q, &error)) {
        fail(error);
        return std::nullopt;
    }
    std::vector<MyWord> out;
    while (q.next())
        out.push_back(Read(q));
    return out;
}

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

bool MyWords::remove(qint64 id)
{
    std::lock_guard lock(lock_);
    auto db = connection();
    if (!db)
        return false;
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("DELETE FROM words WHERE id = ?"));
    q.addBindValue(id);
    QString error;
    return Run(q, &error) || fail(error);
}

bool MyWords::clear()
{
    std::lock_guard lock(lock_);
    auto db = connection();
    if (!db)
        return false;
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("DELETE FROM words"));
    QString error;
    return Run(q, &error) || fail(error);
}

std::optional<std::vector<MyWord>> MyWords::dueCards(qint64 day, int count)
{
    std::lock_guard lock(lock_);
    return selectWords(QStringLiteral("WHERE due_day <= ? ORDER BY reviews = 0, due_day, id LIMIT ?"), {day, count});
}

std::optional<qint64> MyWords::nextDueDay(qint64 day)
{
    std::lock_guard lock(lock_);
    auto db = connection();
    if (!db)
        return std::nullopt;
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT min(due_day) FROM words WHERE due_day > ?"));
    q.addBindValue(day);
    QString error;
    if (!Run(q, &error)) {
        fail(error);
        return std::nullopt;
    }
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toLongLong();
}

std::optional<MyWord> MyWords::review(qint64 id, CardAnswer answer, qint64 day)
{
    auto word = find(id);
    if (!word)
        return std::nullopt;
    std::lock_guard lock(lock_);
    auto db = connection();
    if (!db)
        return std::nullopt;
    word->card = Sm2Review(word->card, Sm2Quality(answer));
    word->dueDay = day + word->card.intervalDays;
    word->reviews += 1;
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("UPDATE words SET repetitions = ?, easiness = ?, interval_days = ?, due_day = ?, "
                             "reviews = ? WHERE id = ?"));
    q.addBindValue(word->card.repetitions);
    q.addBindValue(word->card.easiness);
    q.addBindValue(word->card.intervalDays);
    q.addBindValue(word->dueDay);
    q.addBindValue(word->reviews);
    q.addBindValue(id);
    QString error;
    if (!Run(q, &error)) {
        fail(error);
        return std::nullopt;
    }
    return word;
}

}  // namespace wm::site
