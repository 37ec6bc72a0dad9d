#pragma once

#include "site/learn/Sm2.h"

#include <array>

namespace wm::site {

// Flash-card scheduling by FSRS-5, the Free Spaced Repetition Scheduler
// (open-spaced-repetition, "The Algorithm", FSRS-5), with its published
// default parameters w0..w18. A card's memory has a stability S (the days
// after which recall falls to 90 %) and a difficulty D (1..10).
//
//   forgetting curve   R(t,S) = (1 + F·t/S)^C,  C = -0.5, F = 19/81
//   next interval      I(r,S) = S/F · (r^(1/C) - 1), rounded to whole days,
//                      at least 1 and at most 36500
//   first answer G     S0 = w[G-1],  D0(G) = w4 - e^(w5·(G-1)) + 1
//   difficulty         D' = D + ΔD·(10-D)/9 with ΔD = -w6·(G-3) (linear
//                      damping), then D'' = w7·D0(4) + (1-w7)·D' (mean
//                      reversion towards D0(Easy)), kept in 1..10
//   recall (G >= 2)    S' = S·(1 + e^w8·(11-D)·S^-w9·(e^(w10·(1-R)) - 1)
//                              ·w15 if Hard ·w16 if Easy)
//   lapse (G = 1)      S' = min(w11·D^-w12·((S+1)^w13 - 1)·e^(w14·(1-R)),
//                               S / e^(w17·w18))
//   same day (t = 0)   S' = S·e^(w17·(G-3+w18))
// where G is 1 Again, 2 Hard, 3 Good, 4 Easy and D in the stability rules is
// the difficulty before the answer. Times are whole days: an answer on the
// day of the previous one is a same-day review.

struct FsrsState {
    double stability = 0;   // S in days; 0 for a card FSRS has not seen
    double difficulty = 0;  // D, 1..10
};

inline constexpr std::array<double, 19> kFsrs5Parameters{0.40255, 1.18385, 3.173,  15.69105, 7.1949, 0.5345, 1.4604,
                                                         0.0046,  1.54575, 0.1192, 1.01925,  1.9395, 0.11,   0.29605,
                                                         2.2698,  0.2315,  2.9898, 0.51655,  0.6621};

inline constexpr double kFsrsDefaultRetention = 0.9;
inline constexpr double kFsrsLeastRetention = 0.70;
inline constexpr double kFsrsMostRetention = 0.97;
inline constexpr int kFsrsMaximumInterval = 36500;

// 1 for Again .. 4 for Easy.
int FsrsGrade(CardAnswer answer);
CardAnswer FsrsAnswer(int grade);

// R(t,S): the probability of recall `elapsedDays` after the last review.
double FsrsRetrievability(double elapsedDays, double stability);
// I(r,S) in whole days for the desired retention `retention` (kept to
// kFsrsLeastRetention..kFsrsMostRetention).
int FsrsInterval(double stability, double retention);
// The state after the first answer to a new card.
FsrsState FsrsFirst(CardAnswer answer);
// The state after an answer `elapsedDays` after the last review.
FsrsState FsrsNext(const FsrsState& before, CardAnswer answer, int elapsedDays);

// A card scheduled by SM-2 until now: SM-2 gave the interval I when the card
// was answered with the easiness EF, and is taken to have aimed at 90 %
// recall, so S = I (R(I,S) = 0.9 exactly when S = I). EF is SM-2's growth
// of the interval after a "Good", EF - 1 its growth beyond the old interval;
// FSRS's growth of S after a "Good" at R = 0.9 is
// e^w8·(11-D)·S^-w9·(e^(w10·0.1) - 1), so D is the difficulty that gives the
// same growth: D = 11 - (EF - 1) / (e^w8·S^-w9·(e^(w10·0.1) - 1)), kept in
// 1..10. A card never reviewed has no state to carry: it starts as new.
FsrsState FsrsFromSm2(double easiness, int intervalDays);

}  // namespace wm::site
