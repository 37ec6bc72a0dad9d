/*
 * Implements the FSRS formulas set out in the header: private helpers compute the difficulty and
 * stability steps, and public functions map answers to grades, give recall probability and
 * intervals, and produce the next state. FsrsNext picks the first-answer, same-day, lapse or
 * recall rule from the earlier stability and the days elapsed. Every state it returns passes
 * through the clamps, keeping stability within 0.01..36500 days and difficulty within 1..10.
 */
#include "site/learn/Fsrs.h"

#include <algorithm>
#include <cmath>

namespace wm::site {

namespace {

constexpr double kDecay = -0.5;
constexpr double kFactor = 19.0 / 81.0;  // 0.9^(1/C) - 1
// This floor on stability keeps the divisions by S in the retrievability and interval formulas
// away from zero.
constexpr double kLeastStability = 0.01;
const auto& w = kFsrs5Parameters;

double ClampDifficulty(double d)
{
    return std::clamp(d, 1.0, 10.0);
}

double ClampStability(double s)
{
    return std::clamp(s, kLeastStability, static_cast<double>(kFsrsMaximumInterval));
}

double FirstDifficulty(int grade, bool clamp = true)
{
    // For Good (grade 3), 7.1949 − e^(0.5345·2) + 1 ≈ 7.1949 − 2.912 + 1 ≈ 5.28.
    const double d = w[4] - std::exp(w[5] * (grade - 1)) + 1;
    return clamp ? ClampDifficulty(d) : d;
}

double NextDifficulty(double d, int grade)
{
    const double delta = -w[6] * (grade - 3);
    const double damped = d + delta * (10 - d) / 9;
    // The reversion target is D0(Easy), left unclamped: 7.1949 − e^1.6035 + 1 ≈ 3.22. Since w7 is
    // small, each answer moves difficulty only slightly towards it.
    return ClampDifficulty(w[7] * FirstDifficulty(4, false) + (1 - w[7]) * damped);
}

double RecallStability(double d, double s, double r, int grade)
{
    const double hard = grade == 2 ? w[15] : 1.0;
    const double easy = grade == 4 ? w[16] : 1.0;
    return s * (1 + std::exp(w[8]) * (11 - d) * std::pow(s, -w[9]) * (std::exp(w[10] * (1 - r)) - 1) * hard * easy);
}

double LapseStability(double d, double s, double r)
{
    const double longTerm = w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) * std::exp(w[14] * (1 - r));
    // A lapse never leaves stability above S / e^(w17·w18), whatever the long-term formula gives.
    return std::min(longTerm, s / std::exp(w[17] * w[18]));
}

}  // namespace

int FsrsGrade(CardAnswer answer)
{
    switch (answer) {
    case CardAnswer::Again:
        return 1;
    case CardAnswer::Hard:
        return 2;
    case CardAnswer::Good:
        return 3;
    case CardAnswer::Easy:
        return 4;
    }
    // Reached only for a value outside the four enumerators, which is then treated as Again.
    return 1;
}

CardAnswer FsrsAnswer(int grade)
{
    switch (grade) {
    case 2:
        return CardAnswer::Hard;
    case 3:
        return CardAnswer::Good;
    case 4:
        return CardAnswer::Easy;
    default:
        // Any grade other than 2, 3 or 4, including 0 or 5, reads as Again.
        return CardAnswer::Again;
    }
}

double FsrsRetrievability(double elapsedDays, double stability)
{
    // A card with no stability yet has no recall to estimate.
    if (stability <= 0)
        return 0;
    // A negative elapsed time counts as 0, giving 1. When t = S, the result is (1 + 19/81)^−0.5 =
    // (100/81)^−0.5 = 0.9.
    return std::pow(1 + kFactor * std::max(elapsedDays, 0.0) / stability, kDecay);
}

int FsrsInterval(double stability, double retention)
{
    const double r = std::clamp(retention, kFsrsLeastRetention, kFsrsMostRetention);
    // At r = 0.9, the bracket equals 19/81, so days = S: a stability of 10 gives 10 days. Higher
    // retention gives shorter intervals.
    const double days = stability / kFactor * (std::pow(r, 1 / kDecay) - 1);
    if (!std::isfinite(days))
        return kFsrsMaximumInterval;
    // After rounding, the interval is kept to 1..36500 days, so a stability of 0.3 still gives a
    // 1-day interval.
    return static_cast<int>(std::clamp(std::round(days), 1.0, static_cast<double>(kFsrsMaximumInterval)));
}

FsrsState FsrsFirst(CardAnswer answer)
{
    const int g = FsrsGrade(answer);
    // Stability is w[G−1]: 0.40255 days for Again and 3.173 for Good.
    return {ClampStability(w[g - 1]), FirstDifficulty(g)};
}

FsrsState FsrsNext(const FsrsState& before, CardAnswer answer, int elapsedDays)
{
    // A state with no stability means FSRS has not seen the card, so the elapsed days are ignored
    // and the first-answer rule applies.
    if (before.stability <= 0)
        return FsrsFirst(answer);
    const int g = FsrsGrade(answer);
    const double s = before.stability;
    // The stored difficulty is clamped before use, so a state from outside 1..10 cannot push the
    // formulas out of range.
    const double d = ClampDifficulty(before.difficulty);
    FsrsState after;
    after.difficulty = NextDifficulty(d, g);
    // A review on the same day, or a negative gap, uses the short-term rule and ignores
    // retrievability.
    if (elapsedDays <= 0) {
        after.stability = s * std::exp(w[17] * (g - 3 + w[18]));
    } else {
        const double r = FsrsRetrievability(elapsedDays, s);
        after.stability = g == 1 ? LapseStability(d, s, r) : RecallStability(d, s, r, g);
    }
    after.stability = ClampStability(after.stability);
    return after;
}

FsrsState FsrsFromSm2(double easiness, int intervalDays)
{
    // With no interval, the default state with stability 0 is returned, which FsrsNext treats as a
    // new card.
    if (intervalDays <= 0)
        return {};
    const double s = ClampStability(intervalDays);
    const double growth = std::exp(w[8]) * std::pow(s, -w[9]) * (std::exp(w[10] * 0.1) - 1);
    // Easiness is first raised to at least kSm2LeastEasiness. The resulting difficulty is then
    // clamped to 1..10.
    const double d = 11 - (std::max(easiness, kSm2LeastEasiness) - 1) / growth;
    return {s, ClampDifficulty(d)};
}

}  // namespace wm::site
