// The user's words: recorded as the real site answers look-ups, listed,
// exported, deleted, paused, scheduled as flash cards; a damaged or locked
// file leaves look-ups working and says so.
#include "site/learn/MyWords.h"
#include "lexicon/DictionaryLibrary.h"
#include "site/SiteRouter.h"

#include "MyWordsSite.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

using namespace wm::site;

namespace {

std::shared_ptr<DictionaryLibrary> Installed()
{
    static auto library = std::make_shared<DictionaryLibrary>(QStringList{QStringLiteral("/usr/share/dictd")});
    return library;
}

class MyWordsTest : public MyWordsSite {
protected:
    MyWordsTest() : MyWordsSite(Installed()) {}

    QString lookUp(const QString& dic, const QString& word)
    {
        return get(QStringLiteral("/en/dictionary/popupdic.aspx?dic=") + dic + QStringLiteral("&lng=1&word=") +
                   QString::fromLatin1(QUrl::toPercentEncoding(word)));
    }
    QString key() const { return router.actionKey(); }
};

// The rows of the list page: word, count, in page order.
QStringList Rows(const QString& html)
{
    QStringList rows;
    static const QRegularExpression row(
        QStringLiteral("<td class=\"word\">(?:<a [^>]*>)?([^<]*)(?:</a>)?</td>.*?<td class=\"count\">(\\d+)</td>"));
    for (auto it = row.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        rows << m.captured(1) + u' ' + m.captured(2);
    }
    return rows;
}

}  // namespace

TEST_F(MyWordsTest, LookUpsAreRecordedListedNewestFirstAndExported)
{
    lookUp(QStringLiteral("en-en"), QStringLiteral("went"));
    lookUp(QStringLiteral("tr-en"), QStringLiteral("kitaplar"));
    lookUp(QStringLiteral("en-tr"), QStringLiteral("peace"));
    lookUp(QStringLiteral("en-en"), QStringLiteral("went"));
    get(QStringLiteral("/cgi-bin/bis.fcgi?uil=de&term=Haus&tl=fr"));
    // Nothing found, nothing to learn: not recorded.
    lookUp(QStringLiteral("en-en"), QStringLiteral("qzxvqzxv"));
    // Other pages record nothing.
    get(QStringLiteral("/en/dictionary/searchbox.aspx"));

    const QString page = get(QStringLiteral("/en/dictionary/mywords.aspx"));
    EXPECT_EQ(Rows(page), (QStringList{"Haus 1", "went 2", "peace 1", "kitaplar 1"}));
    EXPECT_TRUE(page.contains(QStringLiteral("<td class=\"base\">go</td>")));

    const PageReply tsv = router.serveHttpTarget(QStringLiteral("/en/dictionary/mywords.aspx?format=tsv"));
    EXPECT_EQ(tsv.status, 200);
    EXPECT_EQ(tsv.mimeType, "text/tab-separated-values; charset=utf-8");
    const QStringList lines = QString::fromUtf8(tsv.body).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    QStringList words;
    for (const QString& line : lines) {
        const QStringList fields = line.split(u'\t');
        ASSERT_EQ(fields.size(), 3) << qPrintable(line);
        EXPECT_FALSE(fields[1].isEmpty()) << qPrintable(line);
        words << fields[0] + u'/' + fields[2];
    }
    EXPECT_EQ(words, (QStringList{"Haus/de-fr", "went/en-en", "peace/en-tr", "kitaplar/tr-en"}));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("barış"))) << qPrintable(lines[2]);
}

TEST_F(MyWordsTest, DeleteClearAndPauseNeedThePagesKey)
{
    lookUp(QStringLiteral("en-en"), QStringLiteral("peace"));
    lookUp(QStringLiteral("en-en"), QStringLiteral("war"));
    const auto words = myWords->list();
    ASSERT_TRUE(words && words->size() == 2);
    const qint64 war = words->front().id;

    // Without the key (a link from another web page), nothing changes.
    get(QStringLiteral("/en/dictionary/mywords.aspx?delete=%1").arg(war), 403);
    get(QStringLiteral("/en/dictionary/mywords.aspx?clear=1&key=wrong"), 403);
    EXPECT_EQ(myWords->size(), 2);

    const QString page = get(QStringLiteral("/en/dictionary/mywords.aspx"));
    EXPECT_TRUE(page.contains(QStringLiteral("mywords.aspx?delete=%1&amp;key=%2").arg(war).arg(key())));
    EXPECT_EQ(Rows(get(QStringLiteral("/en/dictionary/mywords.aspx?delete=%1&key=%2").arg(war).arg(key()))),
              QStringList{"peace 1"});

    EXPECT_TRUE(get(QStringLiteral("/en/dictionary/mywords.aspx?pause=1&key=") + key())
                    .contains(QStringLiteral("Resume recording")));
    lookUp(QStringLiteral("en-en"), QStringLiteral("war"));
    lookUp(QStringLiteral("en-en"), QStringLiteral("peace"));
    EXPECT_EQ(Rows(get(QStringLiteral("/en/dictionary/mywords.aspx"))), QStringList{"peace 1"});
    get(QStringLiteral("/en/dictionary/mywords.aspx?pause=0&key=") + key());
    lookUp(QStringLiteral("en-en"), QStringLiteral("war"));
    EXPECT_EQ(Rows(get(QStringLiteral("/en/dictionary/mywords.aspx"))), (QStringList{"war 1", "peace 1"}));

    const QString cleared = get(QStringLiteral("/en/dictionary/mywords.aspx?clear=1&key=") + key());
    EXPECT_TRUE(cleared.contains(QStringLiteral("id=\"empty\"")));
    EXPECT_EQ(myWords->size(), 0);
}

TEST_F(MyWordsTest, FlashCardAnswersScheduleTheCards)
{
    lookUp(QStringLiteral("en-tr"), QStringLiteral("peace"));
    const qint64 id = myWords->list()->front().id;
    EXPECT_TRUE(get(QStringLiteral("/en/games/flashcards/flashcards.aspx")).contains(QStringLiteral("&quot;peace&quot;")));

    get(QStringLiteral("/en/games/flashcards/flashcards.aspx?review=%1&answer=good&key=nokey").arg(id), 403);
    // FSRS-5: a first Good gives a stability of 3.173 days, due in 3 days.
    const QString json =
        get(QStringLiteral("/en/games/flashcards/flashcards.aspx?review=%1&answer=good&key=%2").arg(id).arg(key()));
    EXPECT_TRUE(json.contains(QStringLiteral("\"due\":\"2026-12-17\""))) << qPrintable(json);
    EXPECT_TRUE(json.contains(QStringLiteral("\"interval\":3"))) << qPrintable(json);

    // Not due again today: the page says when, and offers dictionary words.
    const QString page = get(QStringLiteral("/en/games/flashcards/flashcards.aspx"));
    EXPECT_TRUE(page.contains(QStringLiteral("id=\"nothingdue\"")));
    EXPECT_TRUE(page.contains(QStringLiteral("2026-12-17")));

    today = today.addDays(3);
    EXPECT_TRUE(get(QStringLiteral("/en/games/flashcards/flashcards.aspx")).contains(QStringLiteral("&quot;peace&quot;")));
    get(QStringLiteral("/en/games/flashcards/flashcards.aspx?review=%1&answer=easy&key=%2").arg(id).arg(key()));
    const auto card = myWords->find(id);
    ASSERT_TRUE(card);
    // Easy on the due day: S = 25.79 days, D = 4.51.
    EXPECT_NEAR(card->memory.stability, 25.793605, 5e-6);
    EXPECT_NEAR(card->memory.difficulty, 4.510986, 5e-6);
    EXPECT_EQ(card->card.intervalDays, 26);
    EXPECT_EQ(card->dueDay, today.toJulianDay() + 26);
    const auto log = myWords->reviewLog(id);
    ASSERT_TRUE(log);
    ASSERT_EQ(log->size(), 2u);
    EXPECT_EQ((*log)[1].elapsedDays, 3);
    EXPECT_EQ((*log)[1].answer, CardAnswer::Easy);
}

// The cards (the flash cards', the word game's) as the page's script gets
// them: the page data's "words".
QJsonArray Cards(const QString& page)
{
    static const QRegularExpression data(QStringLiteral("<meta id=\"pagedata\" content=\"([^\"]*)\""));
    QString json = data.match(page).captured(1);
    json.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    json.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    json.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("words")).toArray();
}

TEST_F(MyWordsTest, ACardWithItsSentenceAsksForTheWordInIt)
{
    lookUp(QStringLiteral("en-en"), QStringLiteral("went"));
    lookUp(QStringLiteral("en-tr"), QStringLiteral("peace"));
    const auto went = myWords->find(QStringLiteral("went"), QStringLiteral("en-en"));
    ASSERT_TRUE(went);
    ASSERT_EQ(went->base, QStringLiteral("go"));
    ASSERT_TRUE(myWords->setSentence(went->id, QStringLiteral("We go there, and she <b>went</b> home & rested.")));
    QJsonArray wentCard, peaceCard;
    for (const auto& card : Cards(get(QStringLiteral("/en/games/flashcards/flashcards.aspx")))) {
        if (card.toArray().at(0).toString() == QStringLiteral("went"))
            wentCard = card.toArray();
        if (card.toArray().at(0).toString() == QStringLiteral("peace"))
            peaceCard = card.toArray();
    }
    ASSERT_EQ(wentCard.size(), 7);
    EXPECT_EQ(wentCard.at(4).toString(), QStringLiteral("en")) << "spoken in the language of the word's pair";
    EXPECT_EQ(wentCard.at(5).toString(), QStringLiteral("We ____ there, and she <b>____</b> home & rested."));
    EXPECT_EQ(wentCard.at(6).toString(), QStringLiteral("We go there, and she <b>went</b> home & rested."));
    ASSERT_EQ(peaceCard.size(), 7);
    EXPECT_EQ(peaceCard.at(5).toString(), QString()) << "no sentence, the word itself is asked";
    // A sentence without the word would give nothing to answer.
    ASSERT_TRUE(myWords->setSentence(went->id, QStringLiteral("Nothing of it here.")));
    for (const auto& card : Cards(get(QStringLiteral("/en/games/flashcards/flashcards.aspx"))))
        EXPECT_EQ(card.toArray().at(5).toString(), QString());
}

TEST_F(MyWordsTest, EveryAnswerOfTheSessionIsLoggedTheRepeatsToo)
{
    lookUp(QStringLiteral("en-tr"), QStringLiteral("peace"));
    const qint64 id = myWords->list()->front().id;
    for (const char* answer : {"again", "hard", "good"})
        get(QStringLiteral("/en/games/flashcards/flashcards.aspx?review=%1&answer=%2&key=%3")
                .arg(id)
                .arg(QLatin1String(answer), key()));
    const auto log = myWords->reviewLog(id);
    ASSERT_TRUE(log);
    ASSERT_EQ(log->size(), 3u);
    EXPECT_EQ((*log)[2].elapsedDays, 0);
    // Again (0.40255), then the same day's Hard and Good: S·e^(w17·(G-3+w18)).
    EXPECT_NEAR((*log)[2].after.stability, 0.475937, 5e-6);
}

TEST_F(MyWordsTest, TheDesiredRetentionIsChosenOnTheFlashCardPage)
{
    lookUp(QStringLiteral("en-tr"), QStringLiteral("peace"));
    const QString page = get(QStringLiteral("/en/games/flashcards/flashcards.aspx"));
    EXPECT_TRUE(page.contains(QStringLiteral("<option value=\"0.9\" selected>90 %</option>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<option value=\"0.7\">70 %</option>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<option value=\"0.97\">97 %</option>")));
    EXPECT_TRUE(page.contains(QStringLiteral("href=\"../../dictionary/progress.aspx\"")));

    const QString saved = get(QStringLiteral("/en/games/flashcards/flashcards.aspx?retention=0.85&key=") + key());
    EXPECT_TRUE(saved.contains(QStringLiteral("aims at remembering 85 %"))) << qPrintable(saved);
    EXPECT_TRUE(saved.contains(QStringLiteral("<option value=\"0.85\" selected>")));
    EXPECT_DOUBLE_EQ(myWords->desiredRetention(), 0.85);

    // Out of range, or from a page that is out of date: nothing changes.
    for (const QString& target : {QStringLiteral("retention=0.5&key=") + key(),
                                  QStringLiteral("retention=0.99&key=") + key(), QStringLiteral("retention=0.8&key=nokey")})
        EXPECT_TRUE(
            get(QStringLiteral("/en/games/flashcards/flashcards.aspx?") + target).contains(QStringLiteral("id=\"note\"")));
    EXPECT_DOUBLE_EQ(myWords->desiredRetention(), 0.85);

    // The schedule follows it: a first Good (3.173 days) at 85 % is due in 5.
    const qint64 id = myWords->list()->front().id;
    get(QStringLiteral("/en/games/flashcards/flashcards.aspx?review=%1&answer=good&key=%2").arg(id).arg(key()));
    EXPECT_EQ(myWords->find(id)->dueDay, today.toJulianDay() + 5);
}

TEST_F(MyWordsTest, WordsOfTheDayAndTheGameDrawFromMyWordsWhenThereAreEnough)
{
    const QStringList mine{"peace",  "war",    "house",  "book",  "water", "bread",
                           "friend", "school", "window", "apple", "river", "garden"};
    for (const QString& w : mine.mid(0, 4))
        lookUp(QStringLiteral("en-tr"), w);
    auto dayWords = [this] {
        static const QRegularExpression head(QStringLiteral("<h2><a [^>]*>([^<]+)</a>"));
        QStringList words;
        for (auto it = head.globalMatch(get(QStringLiteral("/en/dictionary/wordofthedayscript.aspx"))); it.hasNext();)
            words << it.next().captured(1);
        return words;
    };
    const QStringList few = dayWords();
    ASSERT_EQ(few.size(), 5);
    EXPECT_FALSE(mine.mid(0, 4).contains(few[0]) && mine.mid(0, 4).contains(few[1]) && mine.mid(0, 4).contains(few[2]));
    for (const QString& w : mine.mid(4))
        lookUp(QStringLiteral("en-tr"), w);
    for (const QString& w : dayWords())
        EXPECT_TRUE(mine.contains(w)) << qPrintable(w);
    QStringList gameWords;
    for (const auto& card : Cards(get(QStringLiteral("/en/games/games.aspx"))))
        gameWords << card.toArray().at(0).toString();
    for (const QString& w : mine)
        EXPECT_TRUE(gameWords.contains(w)) << qPrintable(w);
}

TEST_F(MyWordsTest, ADamagedFileGivesAClearPageAndLookUpsGoOn)
{
    QFile file(myWords->path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();

    const QString result = lookUp(QStringLiteral("en-en"), QStringLiteral("peace"));
    EXPECT_TRUE(result.contains(QStringLiteral("<h1 class=\"headword\">peace")));
    EXPECT_TRUE(result.contains(QStringLiteral("id=\"notrecorded\"")));

    const QString page = get(QStringLiteral("/en/dictionary/mywords.aspx"), 503);
    EXPECT_TRUE(page.contains(QStringLiteral("id=\"problem\"")));
    EXPECT_TRUE(page.contains(QStringLiteral("damaged"))) << qPrintable(page);
    EXPECT_TRUE(page.contains(myWords->path().toHtmlEscaped()));
    // The flash cards fall back to dictionary words.
    EXPECT_TRUE(
        get(QStringLiteral("/en/games/flashcards/flashcards.aspx")).contains(QStringLiteral("&quot;words&quot;:[[")));
    // The user's file is left as it was.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(4096, 'x'));
}

TEST_F(MyWordsTest, ALockedFileIsNotWaitedForAndRecordingResumesAfterwards)
{
    lookUp(QStringLiteral("en-en"), QStringLiteral("peace"));
    myWords->setRetryPause(std::chrono::milliseconds(0));
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(myWords->path());
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(lock.exec(QStringLiteral("UPDATE words SET count = count")));

        const auto started = std::chrono::steady_clock::now();
        const QString result = lookUp(QStringLiteral("en-en"), QStringLiteral("war"));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        EXPECT_TRUE(result.contains(QStringLiteral("<h1 class=\"headword\">war")));
        EXPECT_TRUE(result.contains(QStringLiteral("id=\"notrecorded\"")));
        // Reading goes on while another program writes: the list shows
        // what it held.
        EXPECT_EQ(Rows(get(QStringLiteral("/en/dictionary/mywords.aspx"))), QStringList{"peace 1"});
        lock.exec(QStringLiteral("ROLLBACK"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    lookUp(QStringLiteral("en-en"), QStringLiteral("war"));
    EXPECT_EQ(Rows(get(QStringLiteral("/en/dictionary/mywords.aspx"))), (QStringList{"war 1", "peace 1"}));
}

TEST(MyWordsAbsent, PagesSaySoAndLookUpsRecordNothing)
{
    SiteRouter router(Installed());
    const PageReply page = router.serveHttpTarget(QStringLiteral("/en/dictionary/mywords.aspx"));
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("id=\"notkept\""));
    EXPECT_FALSE(router.serveHttpTarget(QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-en&word=peace"))
                     .body.contains("notrecorded"));
}

// A result page the program shows on its own (the main window's first page)
// is the same page, but only the user's own look-ups go into the list.
TEST_F(MyWordsTest, APageShownUnaskedIsNotRecorded)
{
    for (const char* address : {"wordmere://home/en/dictionary/popupdic.aspx?dic=en-en&lng=1&word=peace",
                                "wordmere://babylon/cgi-bin/bis.fcgi?rt=ol&uil=en&term=peace&tl=tr"}) {
        SCOPED_TRACE(address);
        const QUrl url(QString::fromLatin1(address));
        const wm::SiteReply unasked = router.respondUnasked(url);
        EXPECT_TRUE(unasked.body.contains("peace"));
        EXPECT_EQ(myWords->size(), 0);
        EXPECT_EQ(wmtest::WithoutNonce(QString::fromUtf8(router.respond(url).body)),
                  wmtest::WithoutNonce(QString::fromUtf8(unasked.body)));
        EXPECT_EQ(myWords->size(), 1) << "the user's own look-up is recorded";
        get(QStringLiteral("/en/dictionary/mywords.aspx?clear=1&key=") + key());
    }
}

namespace {

// My words moved from beside the settings to the user's data folder.
class MyWordsMoveTest : public testing::Test {
protected:
    QString former() const { return MyWords::PathIn(settings.path()); }
    QString moved() const { return MyWords::PathIn(data.path() + QStringLiteral("/wordmere")); }
    // Records `word` in the list at `path`.
    static void Record(const QString& path, const QString& word)
    {
        MyWords words(path);
        ASSERT_EQ(words.record(word, QStringLiteral("en-tr"), word, QStringLiteral("meaning")), MyWords::Recorded::Yes);
    }
    static QStringList Words(const QString& path)
    {
        MyWords words(path);
        QStringList list;
        if (const auto all = words.list())
            for (const MyWord& w : *all)
                list << w.word;
        return list;
    }

    QTemporaryDir settings, data;
};

TEST_F(MyWordsMoveTest, TheFormerListIsMovedOnceWithEveryWord)
{
    Record(former(), QStringLiteral("peace"));
    Record(former(), QStringLiteral("war"));
    QString note;
    EXPECT_EQ(MyWords::MoveFormerFile(former(), moved(), &note), moved());
    EXPECT_TRUE(note.isEmpty()) << note.toStdString();
    EXPECT_FALSE(QFileInfo::exists(former()));
    EXPECT_FALSE(QFileInfo::exists(former() + QStringLiteral("-wal")));
    EXPECT_EQ(Words(moved()), (QStringList{QStringLiteral("war"), QStringLiteral("peace")}));

    // The next start finds nothing to move and keeps the list.
    Record(moved(), QStringLiteral("love"));
    EXPECT_EQ(MyWords::MoveFormerFile(former(), moved()), moved());
    EXPECT_EQ(Words(moved()).size(), 3);
}

TEST_F(MyWordsMoveTest, WordsStillInTheLogAreMovedToo)
{
    // A program that ended without folding its log into the file: the log
    // is all a copy of the file alone would lose.
    MyWords open(former());
    ASSERT_EQ(
        open.record(QStringLiteral("peace"), QStringLiteral("en-tr"), QStringLiteral("peace"), QStringLiteral("meaning")),
        MyWords::Recorded::Yes)
        << open.problem().toStdString();
    ASSERT_TRUE(QFile::copy(former(), settings.path() + QStringLiteral("/copy.sqlite")));
    ASSERT_TRUE(QFile::copy(former() + QStringLiteral("-wal"), settings.path() + QStringLiteral("/copy.sqlite-wal")));
    const QString left = settings.path() + QStringLiteral("/copy.sqlite");
    ASSERT_GT(QFileInfo(left + QStringLiteral("-wal")).size(), 0);
    EXPECT_EQ(MyWords::MoveFormerFile(left, moved()), moved());
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_EQ(Words(moved()), QStringList{QStringLiteral("peace")});
}

TEST_F(MyWordsMoveTest, AListAlreadyInTheNewPlaceWinsAndTheFormerOneIsLeftAlone)
{
    Record(former(), QStringLiteral("old"));
    Record(moved(), QStringLiteral("new"));
    const QByteArray formerBytes = [&] {
        QFile f(former());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_EQ(MyWords::MoveFormerFile(former(), moved()), moved());
    QFile f(former());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), formerBytes);
    EXPECT_EQ(Words(moved()), QStringList{QStringLiteral("new")});
}

TEST_F(MyWordsMoveTest, AListThatCannotBeMovedIsUsedWhereItIs)
{
    Record(former(), QStringLiteral("peace"));
    // A file where the new folder would be.
    QFile blocker(data.path() + QStringLiteral("/wordmere"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString note;
    EXPECT_EQ(MyWords::MoveFormerFile(former(), moved(), &note), former());
    EXPECT_TRUE(note.contains(former())) << note.toStdString();
    EXPECT_EQ(Words(former()), QStringList{QStringLiteral("peace")});
}

}  // namespace
