// The file of the user's words across versions: a file of the first layout
// is brought up to date with every word and card kept; a migration that
// fails leaves the file as it was; sentences, the learner's choices and the
// review log are kept with the words.
#include "site/learn/MyWords.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace wm::site;

namespace {

// Each test gets a fresh folder and works on the words file in it, both through MyWords and
// through separate raw SQLite connections.
class MyWordsSchemaTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // The file MyWords itself uses in the folder, so raw connections and MyWords open the same
    // file.
    QString path() const { return MyWords::PathIn(folder.path()); }

    // Runs `body` on a connection of its own to the file, as another
    // program (or an earlier version of this one) would.
    void WithFile(const std::function<void(QSqlDatabase&)>& body)
    {
        const QString name = QStringLiteral("schema-test-%1").arg(++connections);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path());
            ASSERT_TRUE(db.open());
            body(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    // On failure, the message shows both the statement and SQLite's error text.
    static void Sql(QSqlDatabase& db, const QString& statement)
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(statement)) << statement.toStdString() << ": " << q.lastError().text().toStdString();
    }
    int UserVersion()
    {
        int version = -1;
        WithFile([&](QSqlDatabase& db) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next())
                version = q.value(0).toInt();
        });
        return version;
    }
    // A missing table gives an empty record, and so an empty list.
    QStringList WordColumns()
    {
        QStringList columns;
        WithFile([&](QSqlDatabase& db) {
            const QSqlRecord record = db.record(QStringLiteral("words"));
            for (int i = 0; i < record.count(); ++i)
                columns << record.fieldName(i);
        });
        return columns;
    }

    // The file as the first versions made it, with three words: one never
    // reviewed, two scheduled by SM-2; recording paused.
    void MakeFirstLayout()
    {
        WithFile([](QSqlDatabase& db) {
            Sql(db, QStringLiteral("PRAGMA journal_mode=WAL"));
            Sql(db, QStringLiteral("CREATE TABLE words ("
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
                                   " touch INTEGER NOT NULL DEFAULT 0,"
                                   " UNIQUE (word, pair))"));
            Sql(db, QStringLiteral("CREATE INDEX words_by_touch ON words (touch)"));
            Sql(db, QStringLiteral("CREATE TABLE options (key TEXT PRIMARY KEY, value TEXT NOT NULL)"));
            Sql(db, QStringLiteral("INSERT INTO options VALUES ('paused', '1')"));
            // A card never reviewed, with due_day 0 and interval 0.
            Sql(db, QStringLiteral("INSERT INTO words VALUES (1, 'peace', 'en-tr', 'peace', 'barış', 3, 1765000000, "
                                   "1765100000, 0, 2.5, 0, 0, 0, 1)"));
            // Reviewed twice: interval 6, due on day 2461400.
            Sql(db, QStringLiteral("INSERT INTO words VALUES (2, 'went', 'en-en', 'go', 'moved', 1, 1765000100, "
                                   "1765000100, 2, 2.5, 6, 2461400, 2, 2)"));
            // Reviewed four times: interval 15, easiness 2.6, due on day 2461420.
            Sql(db, QStringLiteral("INSERT INTO words VALUES (3, 'kitaplar', 'tr-en', 'kitap', 'books', 2, 1765000200, "
                                   "1765200000, 3, 2.6, 15, 2461420, 4, 3)"));
        });
    }

    QTemporaryDir folder;
    int connections = 0;
};

// Opening MyWords migrates the version-0 file. Every field of each row must survive, and the new
// fields must start empty.
TEST_F(MyWordsSchemaTest, AFileOfTheFirstLayoutIsBroughtUpToDateWithEverythingKept)
{
    MakeFirstLayout();
    ASSERT_EQ(UserVersion(), 0);
    {
        MyWords words(path());
        ASSERT_TRUE(words.open()) << words.problem().toStdString();
        const auto all = words.list();
        ASSERT_TRUE(all);
        ASSERT_EQ(all->size(), 3u);
        // Newest first, by the order of look-ups.
        const MyWord& kitaplar = (*all)[0];
        const MyWord& went = (*all)[1];
        const MyWord& peace = (*all)[2];
        EXPECT_EQ(kitaplar.word, QStringLiteral("kitaplar"));
        EXPECT_EQ(kitaplar.pair, QStringLiteral("tr-en"));
        EXPECT_EQ(kitaplar.base, QStringLiteral("kitap"));
        EXPECT_EQ(kitaplar.meaning, QStringLiteral("books"));
        EXPECT_EQ(kitaplar.count, 2);
        EXPECT_EQ(kitaplar.firstSeen.toSecsSinceEpoch(), 1765000200);
        EXPECT_EQ(kitaplar.lastSeen.toSecsSinceEpoch(), 1765200000);
        EXPECT_EQ(kitaplar.card.repetitions, 3);
        EXPECT_DOUBLE_EQ(kitaplar.card.easiness, 2.6);
        EXPECT_EQ(kitaplar.card.intervalDays, 15);
        EXPECT_EQ(kitaplar.dueDay, 2461420);
        EXPECT_EQ(kitaplar.reviews, 4);
        // The day of an SM-2 card's last review: its interval before it is due.
        EXPECT_EQ(kitaplar.lastDay, 2461405);
        // The last review day is derived as due day minus interval: 2461420 − 15 = 2461405 for
        // kitaplar, and 2461400 − 6 = 2461394 for went. peace was never reviewed, so its last day
        // is 0.
        EXPECT_EQ(went.lastDay, 2461394);
        EXPECT_EQ(went.word, QStringLiteral("went"));
        EXPECT_EQ(went.base, QStringLiteral("go"));
        EXPECT_EQ(peace.meaning, QStringLiteral("barış"));
        EXPECT_EQ(peace.count, 3);
        EXPECT_EQ(peace.reviews, 0);
        EXPECT_EQ(peace.lastDay, 0);
        for (const MyWord& w : *all) {
            EXPECT_EQ(w.sentence, QString());
            EXPECT_EQ(w.memory.stability, 0.0);
            EXPECT_EQ(w.lapses, 0);
        }
        // The options table survives the migration, including 'paused' = '1'.
        EXPECT_TRUE(words.paused()) << "the options are kept";
        EXPECT_EQ(words.reviewLog()->size(), 0u);

        // The first answer to a carried SM-2 card starts from its SM-2 state:
        // a Good on its due day grows it as SM-2 would (15 days × 2.6 = 39).
        const auto after = words.review(3, CardAnswer::Good, 2461420);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->card.intervalDays, 39);
        const auto log = words.reviewLog(3);
        ASSERT_TRUE(log);
        ASSERT_EQ(log->size(), 1u);
        EXPECT_EQ(log->front().elapsedDays, 15);
        // Retrievability is 0.9 with the carried stability equal to the 15-day interval, i.e. the
        // card is due exactly when recall is expected at 90 %.
        EXPECT_NEAR(log->front().retrievability, 0.9, 1e-9);
        EXPECT_NEAR(log->front().before.stability, 15.0, 1e-9);
        EXPECT_DOUBLE_EQ(log->front().easinessBefore, 2.6);
        EXPECT_EQ(log->front().sm2RepetitionsBefore, 3);
        EXPECT_EQ(log->front().sm2IntervalBefore, 15);
        EXPECT_EQ(log->front().dueBefore, 2461420);
        EXPECT_EQ(log->front().dueAfter, 2461420 + 39);
    }
    // The version is checked after words is destroyed, so the migrated state is what was stored in
    // the file.
    EXPECT_EQ(UserVersion(), MyWords::kSchemaVersion);
    EXPECT_TRUE(WordColumns().contains(QStringLiteral("sentence")));

    // Opened again, the file is used as it is.
    MyWords again(path());
    ASSERT_TRUE(again.open()) << again.problem().toStdString();
    EXPECT_EQ(again.size(), 3);
    EXPECT_EQ(again.reviewLog()->size(), 1u);
}

// A table named review_log already in the file makes the migration stop part-way. open() must then
// fail, name the table in problem(), and leave every change undone.
TEST_F(MyWordsSchemaTest, AMigrationThatFailsLeavesTheFileAsItWasAndSaysWhy)
{
    MakeFirstLayout();
    // A table in the way of the new review log: the migration stops part-way.
    WithFile([](QSqlDatabase& db) { Sql(db, QStringLiteral("CREATE TABLE review_log (x)")); });

    MyWords words(path());
    EXPECT_FALSE(words.open());
    EXPECT_TRUE(words.problem().contains(QStringLiteral("could not be brought up to date")))
        << words.problem().toStdString();
    EXPECT_TRUE(words.problem().contains(QStringLiteral("review_log"))) << words.problem().toStdString();
    // After a failed open, list() gives nothing rather than a partial list.
    EXPECT_FALSE(words.list());

    // Nothing of the migration stayed: the earlier version reads its file.
    EXPECT_EQ(UserVersion(), 0);
    EXPECT_FALSE(WordColumns().contains(QStringLiteral("sentence")));
    EXPECT_FALSE(WordColumns().contains(QStringLiteral("stability")));
    WithFile([](QSqlDatabase& db) {
        QSqlQuery q(db);
        // The old rows and their SM-2 values are still readable as version 0 wrote them.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT word, interval_days, easiness FROM words ORDER BY id")));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + u' ' + q.value(1).toString() + u' ' + q.value(2).toString();
        EXPECT_EQ(rows, (QStringList{"peace 0 2.5", "went 6 2.5", "kitaplar 15 2.6"}));
    });
}

// A file claiming version 99 is refused as newer, and neither its version nor its columns are
// touched.
TEST_F(MyWordsSchemaTest, AFileOfALaterLayoutIsLeftAlone)
{
    MakeFirstLayout();
    WithFile([](QSqlDatabase& db) { Sql(db, QStringLiteral("PRAGMA user_version = 99")); });
    MyWords words(path());
    EXPECT_FALSE(words.open());
    EXPECT_TRUE(words.problem().contains(QStringLiteral("newer version"))) << words.problem().toStdString();
    EXPECT_EQ(UserVersion(), 99);
    EXPECT_FALSE(WordColumns().contains(QStringLiteral("sentence")));
}

TEST_F(MyWordsSchemaTest, SentencesAreKeptWithTheirWord)
{
    // No open() is called here, so the file is created on first use.
    MyWords words(path());
    ASSERT_EQ(words.record(QStringLiteral("went"), QStringLiteral("en-en"), QStringLiteral("go"), QStringLiteral("moved")),
              MyWords::Recorded::Yes);
    const auto went = words.find(QStringLiteral("went"), QStringLiteral("en-en"));
    ASSERT_TRUE(went);
    EXPECT_EQ(words.sentence(went->id), QString());
    // Words are kept per pair, so the same word in en-tr is a different, absent entry.
    EXPECT_FALSE(words.find(QStringLiteral("went"), QStringLiteral("en-tr")));

    // Leading and trailing whitespace is trimmed, while markup inside is stored as typed.
    EXPECT_TRUE(words.setSentence(went->id, QStringLiteral("  She went home <b>early</b>.\n")));
    EXPECT_EQ(words.sentence(went->id), QStringLiteral("She went home <b>early</b>."));
    EXPECT_EQ(words.find(went->id)->sentence, QStringLiteral("She went home <b>early</b>."));
    // A later look-up keeps it.
    ASSERT_EQ(words.record(QStringLiteral("went"), QStringLiteral("en-en"), QStringLiteral("go"), QString()),
              MyWords::Recorded::Yes)
        << words.problem().toStdString();
    EXPECT_EQ(words.list()->front().sentence, QStringLiteral("She went home <b>early</b>."));

    // kMaxSentence characters is the longest sentence accepted, and one more is refused.
    EXPECT_FALSE(words.setSentence(went->id, QString(MyWords::kMaxSentence + 1, u'x')));
    EXPECT_TRUE(words.setSentence(went->id, QString(MyWords::kMaxSentence, u'x')));
    EXPECT_FALSE(words.setSentence(went->id + 100, QStringLiteral("No such word.")));
    // An unknown id gives no value at all, not an empty sentence.
    EXPECT_FALSE(words.sentence(went->id + 100));
    // An empty sentence clears the stored one.
    EXPECT_TRUE(words.setSentence(went->id, QString()));
    EXPECT_EQ(words.sentence(went->id), QString());
}

TEST_F(MyWordsSchemaTest, TheLearnersChoicesAreKeptWithTheWords)
{
    {
        MyWords words(path());
        // setting() returns the given default when the key was never set.
        EXPECT_EQ(words.setting(QStringLiteral("anki_deck"), QStringLiteral("Default")), QStringLiteral("Default"));
        EXPECT_DOUBLE_EQ(words.desiredRetention(), 0.9);
        EXPECT_TRUE(words.setSetting(QStringLiteral("anki_deck"), QStringLiteral("Türkçe")));
        EXPECT_TRUE(words.setDesiredRetention(0.85));
        // 0.85 is accepted, but 0.5 and 0.99 are refused and leave 0.85 in place.
        EXPECT_FALSE(words.setDesiredRetention(0.5));
        EXPECT_FALSE(words.setDesiredRetention(0.99));
    }
    // A second MyWords on the same file reads the choices the first one stored.
    MyWords words(path());
    EXPECT_EQ(words.setting(QStringLiteral("anki_deck"), QStringLiteral("Default")), QStringLiteral("Türkçe"));
    EXPECT_DOUBLE_EQ(words.desiredRetention(), 0.85);
    // A value set by hand outside the range is read within it.
    EXPECT_TRUE(words.setSetting(QStringLiteral("desired_retention"), QStringLiteral("2")));
    // A stored 2 is read as 0.97, the highest value desiredRetention() returns. A value that
    // cannot be parsed falls back to the default 0.9.
    EXPECT_DOUBLE_EQ(words.desiredRetention(), 0.97);
    EXPECT_TRUE(words.setSetting(QStringLiteral("desired_retention"), QStringLiteral("junk")));
    EXPECT_DOUBLE_EQ(words.desiredRetention(), 0.9);
}

TEST_F(MyWordsSchemaTest, EveryAnswerIsLoggedWithTheStateBeforeAndAfter)
{
    // Logs four answers to one new card. Each entry must hold the state before and after, and
    // removing the word must remove its entries.
    MyWords words(path());
    ASSERT_EQ(
        words.record(QStringLiteral("peace"), QStringLiteral("en-tr"), QStringLiteral("peace"), QStringLiteral("barış")),
        MyWords::Recorded::Yes);
    const qint64 id = words.list()->front().id;
    const qint64 day = 2461400;
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1765000000, Qt::UTC);
    // Again on the first day, Good later that day, Good the next day; then
    // a lapse after 11 days, with the desired retention at 0.8.
    ASSERT_TRUE(words.review(id, CardAnswer::Again, day, at));
    ASSERT_TRUE(words.review(id, CardAnswer::Good, day, at.addSecs(60)));
    auto card = words.review(id, CardAnswer::Good, day + 1, at.addDays(1));
    ASSERT_TRUE(card);
    EXPECT_NEAR(card->memory.stability, 2.480519, 5e-6);
    EXPECT_NEAR(card->memory.difficulty, 7.158456, 5e-6);
    // The third answer, on day + 1, gives stability about 2.48 and a due day 2 days later.
    EXPECT_EQ(card->dueDay, day + 1 + 2);
    // Again during the first steps counts as a review but not as a lapse.
    EXPECT_EQ(card->lapses, 0) << "an Again while learning the card is no lapse";
    ASSERT_TRUE(words.setDesiredRetention(0.8));
    // After 11 days, recall has fallen to about 0.70 and Again counts as the first lapse. With the
    // desired retention at 0.8, the new stability of about 1.38 days gives a 3-day interval.
    card = words.review(id, CardAnswer::Again, day + 12, at.addDays(12));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->lapses, 1);
    EXPECT_EQ(card->reviews, 4);

    const auto log = words.reviewLog(id);
    ASSERT_TRUE(log);
    ASSERT_EQ(log->size(), 4u);
    const ReviewLogEntry& first = (*log)[0];
    EXPECT_EQ(first.answer, CardAnswer::Again);
    EXPECT_EQ(first.when, at);
    EXPECT_EQ(first.day, day);
    EXPECT_LT(first.retrievability, 0);
    EXPECT_EQ(first.before.stability, 0.0);
    EXPECT_NEAR(first.after.stability, 0.40255, 1e-9);
    EXPECT_EQ(first.intervalDays, 1);
    EXPECT_EQ(first.repsBefore, 0);
    EXPECT_EQ(first.repsAfter, 1);
    const ReviewLogEntry& sameDay = (*log)[1];
    // The second answer came on the same day, so 0 days elapsed, and it still carries the next-day
    // due date set by the first.
    EXPECT_EQ(sameDay.elapsedDays, 0);
    EXPECT_NEAR(sameDay.before.stability, 0.40255, 1e-9);
    EXPECT_NEAR(sameDay.after.stability, 0.566698, 5e-6);
    EXPECT_EQ(sameDay.dueBefore, day + 1);
    const ReviewLogEntry& lapse = (*log)[3];
    EXPECT_EQ(lapse.elapsedDays, 11);
    EXPECT_NEAR(lapse.retrievability, 0.700105, 5e-6);
    EXPECT_EQ(lapse.lapsesBefore, 0);
    EXPECT_EQ(lapse.lapsesAfter, 1);
    EXPECT_NEAR(lapse.after.stability, 1.377909, 5e-6);
    EXPECT_EQ(lapse.intervalDays, 3) << "1.38 days at 80 %: 3 days (1 at 90 %)";

    // Removing the word removes its answers.
    EXPECT_TRUE(words.remove(id));
    EXPECT_EQ(words.reviewLog()->size(), 0u);
}

}  // namespace
