// The progress page: its figures against words and a review log made by the
// test (looked up and answered on known days), each chart with its table;
// a damaged or busy file of words is said so and left as it was.
#include "lexicon/DictionaryLibrary.h"
#include "site/SiteRouter.h"
#include "site/learn/MyWords.h"

#include "MyWordsSite.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace wm::site;

namespace {

class ProgressPageTest : public MyWordsSite {
protected:
    ProgressPageTest() : MyWordsSite(std::make_shared<DictionaryLibrary>(QStringList{})) {}

    QString get(int status = 200) { return MyWordsSite::get(QStringLiteral("/en/dictionary/progress.aspx"), status); }
    // A look-up at noon (UTC) of `day`, so that its local date is that day.
    qint64 add(const QString& word, const QDate& day)
    {
        EXPECT_EQ(myWords->record(word, QStringLiteral("en-tr"), word, QStringLiteral("meaning"),
                                  QDateTime(day, QTime(12, 0), Qt::UTC)),
                  MyWords::Recorded::Yes);
        return myWords->find(word, QStringLiteral("en-tr"))->id;
    }
    void answer(qint64 id, CardAnswer answer, const QDate& day)
    {
        ASSERT_TRUE(myWords->review(id, answer, day.toJulianDay(), QDateTime(day, QTime(12, 0), Qt::UTC)));
    }
};

// The rows of the table `id`: first column, second column.
std::vector<std::pair<QString, QString>> Table(const QString& html, const QString& id)
{
    std::vector<std::pair<QString, QString>> rows;
    const qsizetype start = html.indexOf(QStringLiteral("<table id=\"") + id + QStringLiteral("-table\""));
    if (start < 0)
        return rows;
    const QString table = html.mid(start, html.indexOf(QStringLiteral("</table>"), start) - start);
    static const QRegularExpression row(QStringLiteral("<tr><th scope=\"row\">([^<]*)</th><td>([^<]*)</td></tr>"));
    for (auto it = row.globalMatch(table); it.hasNext();) {
        const auto m = it.next();
        rows.emplace_back(m.captured(1), m.captured(2));
    }
    return rows;
}

// The rows of a table whose figure is not 0 or "–".
std::map<QString, QString> NonZero(const std::vector<std::pair<QString, QString>>& rows)
{
    std::map<QString, QString> out;
    for (const auto& [label, value] : rows)
        if (value != QStringLiteral("0") && value != QStringLiteral("–"))
            out[label] = value;
    return out;
}

}  // namespace

TEST_F(ProgressPageTest, TheFiguresFollowTheWordsAndTheReviewLog)
{
    add(QStringLiteral("old"), {2026, 8, 1});  // before the 12 weeks shown
    add(QStringLiteral("book"), {2026, 10, 1});
    const qint64 house = add(QStringLiteral("house"), {2026, 11, 20});
    const qint64 war = add(QStringLiteral("war"), {2026, 12, 1});
    add(QStringLiteral("peace"), today);
    // house: learnt, forgotten three days later and learnt again that day,
    // remembered 17 days after; war: learnt, remembered on its due day.
    answer(house, CardAnswer::Good, {2026, 11, 20});
    answer(house, CardAnswer::Again, {2026, 11, 23});
    answer(house, CardAnswer::Good, {2026, 11, 23});
    answer(house, CardAnswer::Good, {2026, 12, 10});
    answer(war, CardAnswer::Good, {2026, 12, 1});
    answer(war, CardAnswer::Good, {2026, 12, 4});

    const QString page = get();
    // Twelve weeks, from Monday 28 September to this one.
    const auto added = Table(page, QStringLiteral("added"));
    ASSERT_EQ(added.size(), 12u);
    EXPECT_EQ(added.front().first, QStringLiteral("28 Sep"));
    EXPECT_EQ(added.back().first, QStringLiteral("14 Dec"));
    EXPECT_EQ(NonZero(added),
              (std::map<QString, QString>{{"28 Sep", "1"}, {"16 Nov", "1"}, {"30 Nov", "1"}, {"14 Dec", "1"}}));

    const auto reviews = Table(page, QStringLiteral("reviews"));
    ASSERT_EQ(reviews.size(), 30u);
    EXPECT_EQ(reviews.front().first, QStringLiteral("15 Nov"));
    EXPECT_EQ(reviews.back().first, QStringLiteral("14 Dec"));
    EXPECT_EQ(NonZero(reviews), (std::map<QString, QString>{
                                    {"20 Nov", "1"}, {"23 Nov", "2"}, {"1 Dec", "1"}, {"4 Dec", "1"}, {"10 Dec", "1"}}));

    // war: 10.74 days of stability after its second Good, due in 11 days (15
    // December); house: 19.15 days after its last Good, due on 29 December.
    // The three words never answered are not due cards.
    const auto due = Table(page, QStringLiteral("due"));
    ASSERT_EQ(due.size(), 30u);
    EXPECT_EQ(due.front().first, QStringLiteral("Today"));
    EXPECT_EQ(NonZero(due), (std::map<QString, QString>{{"15 Dec", "1"}, {"29 Dec", "1"}}));

    // Remembered: only answers to learnt cards on a later day count: house's
    // Again (23 Nov), war's Good (4 Dec), house's Good (10 Dec).
    const auto recall = Table(page, QStringLiteral("recall"));
    ASSERT_EQ(recall.size(), 12u);
    EXPECT_EQ(NonZero(recall), (std::map<QString, QString>{{"23 Nov", "0 %"}, {"30 Nov", "100 %"}, {"7 Dec", "100 %"}}));
    EXPECT_EQ(recall[7], (std::pair<QString, QString>{"16 Nov", "–"}));
    EXPECT_TRUE(page.contains(QStringLiteral("(desired retention: 90 %)")));
    EXPECT_TRUE(page.contains(QStringLiteral("5 words, 3 of them not studied yet, 6 answers"))) << qPrintable(page);
    EXPECT_TRUE(page.contains(QStringLiteral("remembered 66.7 % of the learnt cards you were asked (2 of 3); the "
                                             "schedule aims at 90 %.")));

    // Each chart is a drawing the site made, named by its heading, with a
    // bar for each figure above 0 and the desired retention as a line.
    EXPECT_EQ(page.count(QStringLiteral("<svg class=\"chart\"")), 4);
    EXPECT_TRUE(page.contains(QStringLiteral("role=\"img\" aria-labelledby=\"due-heading\"")));
    const QString recallSvg = page.section(QStringLiteral("id=\"recall-svg\""), 1).section(QStringLiteral("</svg>"), 0, 0);
    EXPECT_EQ(recallSvg.count(QStringLiteral("<rect class=\"bar\"")), 2);
    EXPECT_EQ(recallSvg.count(QStringLiteral("<line class=\"target\"")), 1);
    EXPECT_FALSE(page.contains(QStringLiteral("style=\"")));

    // A new desired retention is the line the page draws.
    ASSERT_TRUE(myWords->setDesiredRetention(0.8));
    EXPECT_TRUE(get().contains(QStringLiteral("(desired retention: 80 %)")));
}

TEST_F(ProgressPageTest, ANewListSaysThereIsNothingToMeasureYet)
{
    const QString page = get();
    EXPECT_TRUE(page.contains(QStringLiteral("0 words, 0 of them not studied yet, 0 answers"))) << qPrintable(page);
    EXPECT_TRUE(page.contains(QStringLiteral("No learnt card has come back for review")));
    EXPECT_TRUE(NonZero(Table(page, QStringLiteral("due"))).empty());
}

TEST_F(ProgressPageTest, ADamagedFileIsSaidSoAndLeftAsItWas)
{
    QFile file(myWords->path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    const QString page = get(503);
    EXPECT_TRUE(page.contains(QStringLiteral("id=\"problem\"")));
    EXPECT_TRUE(page.contains(QStringLiteral("damaged"))) << qPrintable(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(4096, 'x'));
}

TEST_F(ProgressPageTest, AFileAnotherProgramIsWritingStillShowsItsFigures)
{
    const qint64 war = add(QStringLiteral("war"), {2026, 12, 1});
    answer(war, CardAnswer::Good, {2026, 12, 1});
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(myWords->path());
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(lock.exec(QStringLiteral("UPDATE words SET count = count")));
        EXPECT_EQ(NonZero(Table(get(), QStringLiteral("reviews"))), (std::map<QString, QString>{{"1 Dec", "1"}}));
        lock.exec(QStringLiteral("ROLLBACK"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

TEST(ProgressPageAbsent, AListNotKeptIsSaidSo)
{
    SiteRouter router(std::make_shared<DictionaryLibrary>(QStringList{}));
    const PageReply page = router.serveHttpTarget(QStringLiteral("/en/dictionary/progress.aspx"));
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("id=\"notkept\""));
}
