// Flash-card scheduling against FSRS-5 as published, with its default
// parameters. The expected figures were worked out by hand from the
// published formulas (forgetting curve, initial stability and difficulty,
// recall and lapse stability, linear damping and mean reversion of the
// difficulty, same-day stability), not taken from this program.
#include "site/learn/Fsrs.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wm::site;

namespace {

struct Answer {
    CardAnswer answer;
    int elapsedDays;  // since the previous answer (ignored for the first)
    double stability;
    double difficulty;
    int interval;
};

struct Sequence {
    const char* name;
    double retention;
    std::vector<Answer> answers;
};

using enum CardAnswer;

}  // namespace

TEST(Fsrs, ReviewSequencesGiveThePublishedStabilityDifficultyAndInterval)
{
    const std::vector<Sequence> sequences{
        {"Good every time, each on its due day",
         0.9,
         {{Good, 0, 3.173000, 5.282434, 3},
          {Good, 3, 10.738926, 5.272968, 11},
          {Good, 11, 34.577624, 5.263545, 35},
          {Good, 37, 104.125478, 5.254165, 104}}},
        {"Easy first, then Good", 0.9, {{Easy, 0, 15.691050, 3.224502, 16}, {Good, 16, 60.708279, 3.224502, 61}}},
        {"Again first, Good again the same day, Good the next",
         0.9,
         {{Again, 0, 0.402550, 7.194900, 1}, {Good, 0, 0.566698, 7.176636, 1}, {Good, 1, 2.480519, 7.158456, 2}}},
        {"Hard twice", 0.9, {{Hard, 0, 1.183850, 6.488305, 1}, {Hard, 1, 1.707363, 7.040502, 2}}},
        {"A lapse after two Goods, then Good",
         0.9,
         {{Good, 0, 3.173000, 5.282434, 3},
          {Good, 3, 10.738926, 5.272968, 11},
          {Again, 11, 2.185775, 6.790568, 2},
          {Good, 1, 4.228795, 6.774164, 4}}},
        {"Good long overdue", 0.9, {{Good, 0, 3.173000, 5.282434, 3}, {Good, 30, 45.445656, 5.272968, 45}}},
        {"Desired retention 0.8", 0.8, {{Good, 0, 3.173000, 5.282434, 8}, {Good, 5, 15.032028, 5.272968, 36}}},
        {"Desired retention 0.97", 0.97, {{Good, 0, 3.173000, 5.282434, 1}, {Good, 1, 5.869142, 5.272968, 2}}},
    };
    for (const Sequence& sequence : sequences) {
        FsrsState state;
        int i = 0;
        for (const Answer& a : sequence.answers) {
            ++i;
            state = i == 1 ? FsrsFirst(a.answer) : FsrsNext(state, a.answer, a.elapsedDays);
            EXPECT_NEAR(state.stability, a.stability, 5e-6) << sequence.name << ", answer " << i;
            EXPECT_NEAR(state.difficulty, a.difficulty, 5e-6) << sequence.name << ", answer " << i;
            EXPECT_EQ(FsrsInterval(state.stability, sequence.retention), a.interval) << sequence.name << ", answer " << i;
        }
    }
}

TEST(Fsrs, RetrievabilityFollowsThePowerForgettingCurve)
{
    EXPECT_NEAR(FsrsRetrievability(0, 6), 1.0, 1e-12);
    EXPECT_NEAR(FsrsRetrievability(6, 6), 0.9, 1e-12);
    EXPECT_NEAR(FsrsRetrievability(10, 6), 0.847900, 5e-7);
    EXPECT_EQ(FsrsRetrievability(3, 0), 0.0);
}

TEST(Fsrs, DesiredRetentionIsKeptWithinItsRangeAndIntervalsWithinACentury)
{
    // 0.5 is read as 0.70, 0.999 as 0.97.
    EXPECT_EQ(FsrsInterval(10, 0.5), FsrsInterval(10, 0.70));
    EXPECT_EQ(FsrsInterval(10, 0.999), FsrsInterval(10, 0.97));
    EXPECT_EQ(FsrsInterval(0.01, 0.9), 1);
    EXPECT_EQ(FsrsInterval(1e9, 0.9), kFsrsMaximumInterval);
}

TEST(Fsrs, AnSm2CardCarriesOverWithTheIntervalAsStabilityAndTheEasinessAsDifficulty)
{
    struct Case {
        double easiness;
        int interval;
        double stability, difficulty;
    };
    for (const Case& c : {Case{2.5, 6, 6.0, 7.310778}, Case{2.6, 15, 15.0, 6.610673}, Case{1.3, 1, 1.0, 10.0},
                          Case{2.5, 1, 1.0, 8.020255}}) {
        const FsrsState s = FsrsFromSm2(c.easiness, c.interval);
        EXPECT_NEAR(s.stability, c.stability, 5e-6) << c.easiness << " " << c.interval;
        EXPECT_NEAR(s.difficulty, c.difficulty, 5e-6) << c.easiness << " " << c.interval;
    }
    EXPECT_EQ(FsrsFromSm2(2.5, 0).stability, 0.0) << "a card never reviewed starts as new";

    // The carried card grows as SM-2 would have grown it with a Good on its
    // due day (6 days × 2.5 = 15), and a late lapse is FSRS's own.
    const FsrsState sm2 = FsrsFromSm2(2.5, 6);
    const FsrsState good = FsrsNext(sm2, Good, 6);
    EXPECT_NEAR(good.stability, 15.0, 5e-6);
    EXPECT_NEAR(good.difficulty, 7.291981, 5e-6);
    EXPECT_EQ(FsrsInterval(good.stability, 0.9), 15);
    const FsrsState lapse = FsrsNext(sm2, Again, 10);
    EXPECT_NEAR(lapse.stability, 1.714590, 5e-6);
    EXPECT_NEAR(lapse.difficulty, 8.160709, 5e-6);
    EXPECT_EQ(FsrsInterval(lapse.stability, 0.9), 2);
}
