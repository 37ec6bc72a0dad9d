#pragma once

#include <QString>

#include <optional>

namespace wm::site {

// Flash-card scheduling by SuperMemo's algorithm SM-2:
//   P. A. Wozniak, "Optimization of learning", Master's thesis, University of
//   Technology in Poznan, 1990, chapter 3.2 (published by SuperMemo as
//   "Algorithm SM-2", https://super-memory.com/english/ol/sm2.htm).
//
// Every card has an easiness factor (EF, 2.5 for a new card, never below
// 1.3), a count of successful repetitions n and an interval I in days:
//   I(1) = 1, I(2) = 6, I(n) = I(n-1) * EF for n > 2, a fraction rounded up;
//   after each answer of quality q (0..5) EF' = EF + (0.1 - (5-q)(0.08 + (5-q)0.02));
//   an answer below 3 starts the repetitions from the beginning (n = 0,
//   I = 1) without setting the easiness back to 2.5.
// The interval of an answer is worked out with the easiness the card had
// before it, as in the published pseudo-code. The algorithm's last rule,
// "repeat again the same day every card that scored below 4", is the flash
// cards page's job (such a card goes back into the day's pile and the
// repeats leave the schedule alone).

// The four answers of the flash cards.
enum class CardAnswer { Again, Hard, Good, Easy };

// SM-2's quality for an answer: Again 1 ("incorrect response; the correct one
// remembered"), Hard 3 ("correct response recalled with serious difficulty"),
// Good 4 ("correct response after a hesitation"), Easy 5 ("perfect response").
int Sm2Quality(CardAnswer answer);
// "again", "hard", "good", "easy" (any letter case); nothing otherwise.
std::optional<CardAnswer> CardAnswerFromText(const QString& text);

struct Sm2State {
    int repetitions = 0;    // n: successful repetitions in a row
    double easiness = 2.5;  // EF
    int intervalDays = 0;   // I: days until the next review (0: never reviewed)
};

inline constexpr double kSm2FirstEasiness = 2.5;
inline constexpr double kSm2LeastEasiness = 1.3;

// The state after one answer of quality `quality` (clamped to 0..5).
Sm2State Sm2Review(const Sm2State& before, int quality);

// Whether a card answered with `quality` comes back later in the same session.
inline bool Sm2RepeatToday(int quality)
{
    return quality < 4;
}

}  // namespace wm::site
