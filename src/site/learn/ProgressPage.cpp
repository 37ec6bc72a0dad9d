/*
 * Builds the progress page. It opens the word list, reads the words and then the review log,
 * measures them with MeasureProgress on the context's day, and renders a totals line, a retention
 * sentence and four bar charts. When the site keeps no list, the page says so. When the list
 * cannot be opened or read, the page shows the problem block with status 503.
 */
#include "site/learn/ProgressPage.h"

#include "site/PageFiles.h"
#include "site/learn/BarChart.h"
#include "site/learn/MyWordsProblem.h"
#include "site/learn/Progress.h"

#include <QLocale>

#include <cmath>

namespace wm::site {

namespace {

QString Short(const QDate& day)
{
    // The C locale keeps the month names in English whatever the system language, as in "3 Mar".
    return QLocale::c().toString(day, QStringLiteral("d MMM"));
}

QString Percent(double share)
{
    // A decimal is shown only when the percentage is not whole: 0.5 gives "50 %" and 0.875 gives
    // "87.5 %".
    return QString::number(share * 100, 'f', std::fmod(share * 100, 1.0) == 0 ? 0 : 1) + QStringLiteral(" %");
}

QString Counted(int n, const char* one, const char* many)
{
    // Each caller passes the singular and the plural. The "not studied yet" call passes the same
    // phrase for both, so there only the number changes.
    return QString::number(n) + u' ' + QString::fromUtf8(n == 1 ? one : many);
}

}  // namespace

PageReply ProgressPage(const LearnContext& context, const Query& query)
{
    Q_UNUSED(query);
    const QString title = QStringLiteral("My progress");
    MyWords* my = context.myWords;
    // A null list pointer means this site keeps no words, so the page explains that instead of
    // reporting a failure.
    if (!my)
        return HtmlPage(title, QStringLiteral("<p id=\"notkept\">Your words are not kept by this site, so there is no "
                                              "progress to show. The program keeps them in your data folder; "
                                              "wordmere-site keeps them when started with --data FOLDER.</p>"));
    if (!my->open())
        return HtmlPage(title, MyWordsProblemHtml(*my), {}, 503);
    const auto words = my->list();
    // The log is read only after the words were read. A failure of either read gives the same
    // problem block as a failed open.
    const auto log = words ? my->reviewLog() : std::nullopt;
    if (!words || !log)
        return HtmlPage(title, MyWordsProblemHtml(*my), {}, 503);
    const ProgressFigures f = MeasureProgress(*words, *log, context.today, my->desiredRetention());

    QString body = QStringLiteral("<p id=\"totals\">") + Counted(f.words, "word", "words") + QStringLiteral(", ") +
                   Counted(f.newCards, "of them not studied yet", "of them not studied yet") + QStringLiteral(", ") +
                   Counted(f.answers, "answer", "answers") + QStringLiteral(" to the flash cards.</p>");
    body += QStringLiteral("<p id=\"retention\">");
    // With no qualifying answers the share would divide by zero, so a different sentence is
    // written instead.
    if (f.recallLastDays.answered > 0)
        body += QStringLiteral("In the last 30 days you remembered ") +
                Percent(static_cast<double>(f.recallLastDays.recalled) / f.recallLastDays.answered) +
                QStringLiteral(" of the learnt cards you were asked (") + QString::number(f.recallLastDays.recalled) +
                QStringLiteral(" of ") + QString::number(f.recallLastDays.answered) +
                QStringLiteral("); the schedule aims at ") + Percent(f.desiredRetention) + u'.';
    else
        body += QStringLiteral("No learnt card has come back for review in the last 30 days yet; the schedule aims "
                               "at remembering ") +
                Percent(f.desiredRetention) + QStringLiteral(" of them.");
    body += QStringLiteral("</p><p><a id=\"flashcards\" href=\"../games/flashcards/flashcards.aspx\">FlashCards</a> · "
                           "<a id=\"mywords\" href=\"mywords.aspx\">My words</a></p>");

    BarChart added;
    added.id = QStringLiteral("added");
    added.title = QStringLiteral("Words added per week");
    added.summary = QStringLiteral("The words you looked up for the first time, in each of the last 12 weeks (weeks "
                                   "start on Monday).");
    added.labelHeading = QStringLiteral("Week of");
    added.valueHeading = QStringLiteral("Words");
    for (const DayCount& d : f.addedPerWeek)
        added.bars.push_back({Short(d.day), d.count});
    added.labelEvery = 2;
    body += BarChartHtml(added);

    BarChart reviews;
    reviews.id = QStringLiteral("reviews");
    reviews.title = QStringLiteral("Reviews per day");
    reviews.summary = QStringLiteral("The flash-card answers you gave on each of the last 30 days, today last.");
    reviews.labelHeading = QStringLiteral("Day");
    reviews.valueHeading = QStringLiteral("Answers");
    for (const DayCount& d : f.reviewsPerDay)
        reviews.bars.push_back({Short(d.day), d.count});
    reviews.labelEvery = 7;
    body += BarChartHtml(reviews);

    BarChart due;
    due.id = QStringLiteral("due");
    due.title = QStringLiteral("Cards due in the next 30 days");
    due.summary = QStringLiteral("The cards that come back for review on each day from today (overdue cards count "
                                 "today); words not studied yet are not counted.");
    due.labelHeading = QStringLiteral("Day");
    due.valueHeading = QStringLiteral("Cards due");
    for (const DayCount& d : f.dueForecast)
        due.bars.push_back({d.day == context.today ? QStringLiteral("Today") : Short(d.day), d.count});
    due.labelEvery = 7;
    body += BarChartHtml(due);

    BarChart retention;
    retention.id = QStringLiteral("recall");
    retention.title = QStringLiteral("Remembered cards per week");
    retention.summary =
        QStringLiteral("The share of learnt cards you remembered when they came back (any answer but Again), in each "
                       "of the last 12 weeks, against the desired retention (the dashed line).");
    retention.labelHeading = QStringLiteral("Week of");
    retention.valueHeading = QStringLiteral("Remembered");
    for (const RecallCount& r : f.recallPerWeek)
        retention.bars.push_back(
            {Short(r.day), r.answered > 0 ? std::optional<double>(100.0 * r.recalled / r.answered) : std::nullopt});
    // Shares are given in percent against a fixed top of 100, so a desired retention of 0.9
    // becomes a line at 90.
    retention.scaleTop = 100;
    retention.line = f.desiredRetention * 100;
    retention.lineLabel = QStringLiteral("desired retention");
    retention.valueFormat = QStringLiteral("%1 %");
    retention.decimals = 0;
    retention.labelEvery = 2;
    body += BarChartHtml(retention);

    return HtmlPage(title, body, {}, 200, {}, PageFile(QStringLiteral("progress.css")));
}

}  // namespace wm::site
