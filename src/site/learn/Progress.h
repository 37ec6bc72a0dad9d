#pragma once

#include "site/learn/MyWords.h"

#include <QDate>

#include <vector>

namespace wm::site {

// A count on a day (or in the week that starts on it).
struct DayCount {
    QDate day;
    int count = 0;
};

// Answers to cards that had been learnt, given on a later day than the
// card's previous answer, and how many of them were not "Again".
struct RecallCount {
    QDate day;  // the Monday of the week
    int recalled = 0;
    int answered = 0;
};

// What the progress page shows, measured from the words and the review log.
struct ProgressFigures {
    static constexpr int kWeeks = 12;
    static constexpr int kDays = 30;

    // The last kWeeks weeks (Monday to Sunday), the current one last.
    std::vector<DayCount> addedPerWeek;
    // The last kDays days, today last.
    std::vector<DayCount> reviewsPerDay;
    // Cards due today (the overdue ones with them) and on each of the next
    // kDays - 1 days; cards never answered are not among them.
    std::vector<DayCount> dueForecast;
    // Recall of learnt cards in each of the last kWeeks weeks.
    std::vector<RecallCount> recallPerWeek;
    // The same over the last kDays days.
    RecallCount recallLastDays;
    double desiredRetention = 0.9;
    int words = 0;
    int newCards = 0;  // words never answered
    int answers = 0;   // every answer in the log
};

// The figures on `today`; dates of look-ups are taken in local time.
ProgressFigures MeasureProgress(const std::vector<MyWord>& words, const std::vector<ReviewLogEntry>& log, const QDate& today,
                                double desiredRetention);

}  // namespace wm::site
