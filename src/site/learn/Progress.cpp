/*
 * Counts, from the word list and the review log, what the progress page charts: words added per
 * week, answers per day, cards due on each coming day, and the share recalled per week and over
 * the last kDays days. Empty buckets are laid out first, so each series has exactly kWeeks or
 * kDays entries. Each word and each log entry then adds to the bucket its date falls in. Dates
 * outside the window are dropped.
 */
#include "site/learn/Progress.h"

#include <algorithm>

namespace wm::site {

namespace {

QDate Monday(const QDate& day)
{
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so a Thursday (4) moves back 3 days.
    return day.addDays(1 - day.dayOfWeek());
}

}  // namespace

ProgressFigures MeasureProgress(const std::vector<MyWord>& words, const std::vector<ReviewLogEntry>& log, const QDate& today,
                                double desiredRetention)
{
    ProgressFigures f;
    f.desiredRetention = desiredRetention;
    f.words = static_cast<int>(words.size());
    f.answers = static_cast<int>(log.size());

    const QDate thisWeek = Monday(today);
    // With kWeeks 12, the first week starts 77 days before this week's Monday, which makes the
    // current week the last bucket.
    const QDate firstWeek = thisWeek.addDays(qint64{-7} * (ProgressFigures::kWeeks - 1));
    const qint64 todayNumber = today.toJulianDay();
    const qint64 firstDay = todayNumber - (ProgressFigures::kDays - 1);
    for (int i = 0; i < ProgressFigures::kWeeks; ++i) {
        f.addedPerWeek.push_back({firstWeek.addDays(qint64{7} * i), 0});
        f.recallPerWeek.push_back({firstWeek.addDays(qint64{7} * i), 0, 0});
    }
    for (int i = 0; i < ProgressFigures::kDays; ++i) {
        f.reviewsPerDay.push_back({QDate::fromJulianDay(firstDay + i), 0});
        f.dueForecast.push_back({today.addDays(i), 0});
    }
    f.recallLastDays.day = QDate::fromJulianDay(firstDay);

    for (const MyWord& w : words) {
        const QDate added = w.firstSeen.toLocalTime().date();
        // Both ends are Mondays, so the division is exact. A word added before the first week gets
        // a negative index and is skipped.
        const qint64 week = firstWeek.daysTo(Monday(added)) / 7;
        if (added <= today && week >= 0 && week < ProgressFigures::kWeeks)
            f.addedPerWeek[static_cast<std::size_t>(week)].count += 1;
        if (w.reviews == 0) {
            f.newCards += 1;
            continue;
        }
        // Overdue cards count as due today. A card due 3 days ago gives index 0, and one due in 40
        // days gives 40, which is past the forecast and is not counted.
        const qint64 due = std::max(w.dueDay, todayNumber) - todayNumber;
        if (due < ProgressFigures::kDays)
            f.dueForecast[static_cast<std::size_t>(due)].count += 1;
    }

    for (const ReviewLogEntry& e : log) {
        // Answers dated after today are left out of every count.
        if (e.day > todayNumber)
            continue;
        if (e.day >= firstDay)
            f.reviewsPerDay[static_cast<std::size_t>(e.day - firstDay)].count += 1;
        // Recall is measured on cards that had been learnt, on a later day
        // than their previous answer: the answers the schedule aimed at.
        if (e.before.stability <= 0 || e.elapsedDays <= 0)
            continue;
        const bool recalled = e.answer != CardAnswer::Again;
        const qint64 week = firstWeek.daysTo(Monday(QDate::fromJulianDay(e.day))) / 7;
        if (week >= 0 && week < ProgressFigures::kWeeks) {
            f.recallPerWeek[static_cast<std::size_t>(week)].answered += 1;
            f.recallPerWeek[static_cast<std::size_t>(week)].recalled += recalled ? 1 : 0;
        }
        if (e.day >= firstDay) {
            f.recallLastDays.answered += 1;
            f.recallLastDays.recalled += recalled ? 1 : 0;
        }
    }
    return f;
}

}  // namespace wm::site
