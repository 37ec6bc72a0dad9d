// Flash-card scheduling against SM-2 as published: the intervals 1, 6, then
// the previous interval times the easiness rounded up, and the easiness
// formula EF' = EF + (0.1 - (5-q)(0.08 + (5-q)0.02)) with its floor of 1.3.
#include "site/learn/Sm2.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wm::site;

namespace {

struct Step {
    int quality;
    int repetitions;
    double easiness;
    int interval;
};

void Follow(const char* name, const std::vector<Step>& steps)
{
    Sm2State state;
    int i = 0;
    for (const Step& s : steps) {
        state = Sm2Review(state, s.quality);
        ++i;
        EXPECT_EQ(state.repetitions, s.repetitions) << name << ", answer " << i;
        EXPECT_NEAR(state.easiness, s.easiness, 1e-9) << name << ", answer " << i;
        EXPECT_EQ(state.intervalDays, s.interval) << name << ", answer " << i;
    }
}

}  // namespace

TEST(Sm2, EasinessChangeForEachQualityFromTheFirstEasiness)
{
    // The formula's steps from EF 2.5: +0.1, 0, -0.14, -0.32, -0.54, -0.8.
    const double expected[6] = {1.7, 1.96, 2.18, 2.36, 2.5, 2.6};
    for (int q = 0; q <= 5; ++q)
        EXPECT_NEAR(Sm2Review(Sm2State{}, q).easiness, expected[q], 1e-9) << "q=" << q;
}

TEST(Sm2, Schedules)
{
    // Always "correct response after a hesitation": 1, 6, 6 x 2.5 = 15, 15 x 2.5 = 37.5 -> 38.
    Follow("good", {{4, 1, 2.5, 1}, {4, 2, 2.5, 6}, {4, 3, 2.5, 15}, {4, 4, 2.5, 38}});
    // Perfect answers raise the easiness before it multiplies: 6 x 2.7 = 16.2 -> 17; 17 x 2.8 = 47.6 -> 48.
    Follow("easy", {{5, 1, 2.6, 1}, {5, 2, 2.7, 6}, {5, 3, 2.8, 17}, {5, 4, 2.9, 48}});
    // A lapse starts the intervals again from 1 and 6 and keeps the lowered easiness.
    Follow("lapse", {{4, 1, 2.5, 1},
                     {4, 2, 2.5, 6},
                     {4, 3, 2.5, 15},
                     {1, 0, 1.96, 1},
                     {4, 1, 1.96, 1},
                     {4, 2, 1.96, 6},
                     {4, 3, 1.96, 12}});
    // "Correct with serious difficulty" still counts, with a falling easiness down to its floor of 1.3.
    Follow("hard", {{3, 1, 2.36, 1},
                    {3, 2, 2.22, 6},
                    {3, 3, 2.08, 14},
                    {3, 4, 1.94, 30},
                    {3, 5, 1.8, 59},
                    {3, 6, 1.66, 107},
                    {3, 7, 1.52, 178},
                    {3, 8, 1.38, 271},
                    {3, 9, 1.3, 374},
                    {3, 10, 1.3, 487}});
    // Blackouts never take the easiness below 1.3.
    Follow("blackout", {{0, 0, 1.7, 1}, {0, 0, 1.3, 1}, {0, 0, 1.3, 1}, {5, 1, 1.4, 1}});
}

TEST(Sm2, TheFourAnswers)
{
    EXPECT_EQ(Sm2Quality(CardAnswer::Again), 1);
    EXPECT_EQ(Sm2Quality(CardAnswer::Hard), 3);
    EXPECT_EQ(Sm2Quality(CardAnswer::Good), 4);
    EXPECT_EQ(Sm2Quality(CardAnswer::Easy), 5);
    EXPECT_EQ(CardAnswerFromText(QStringLiteral("Again")), CardAnswer::Again);
    EXPECT_EQ(CardAnswerFromText(QStringLiteral("easy")), CardAnswer::Easy);
    EXPECT_FALSE(CardAnswerFromText(QStringLiteral("5")).has_value());
    // Again and Hard come back in the same session; Good and Easy do not.
    EXPECT_TRUE(Sm2RepeatToday(Sm2Quality(CardAnswer::Again)));
    EXPECT_TRUE(Sm2RepeatToday(Sm2Quality(CardAnswer::Hard)));
    EXPECT_FALSE(Sm2RepeatToday(Sm2Quality(CardAnswer::Good)));
}
