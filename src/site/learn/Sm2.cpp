#include "site/learn/Sm2.h"

#include <algorithm>
#include <cmath>

namespace wm::site {

int Sm2Quality(CardAnswer answer)
{
    switch (answer) {
    case CardAnswer::Again:
        return 1;
    case CardAnswer::Hard:
        return 3;
    case CardAnswer::Good:
        return 4;
    case CardAnswer::Easy:
        return 5;
    }
    return 1;
}

std::optional<CardAnswer> CardAnswerFromText(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("again"))
        return CardAnswer::Again;
    if (t == QLatin1String("hard"))
        return CardAnswer::Hard;
    if (t == QLatin1String("good"))
        return CardAnswer::Good;
    if (t == QLatin1String("easy"))
        return CardAnswer::Easy;
    return std::nullopt;
}

Sm2State Sm2Review(const Sm2State& before, int quality)
{
    const int q = std::clamp(quality, 0, 5);
    Sm2State after = before;
    const double easiness = std::max(before.easiness, kSm2LeastEasiness);
    if (q >= 3) {
        if (before.repetitions <= 0) {
            after.intervalDays = 1;
        } else if (before.repetitions == 1) {
            after.intervalDays = 6;
        } else {
            // Rounded up; the small allowance keeps 6 * 2.5 at 15 whatever
            // the last bit of the product.
            const double next = std::max(before.intervalDays, 1) * easiness;
            after.intervalDays = static_cast<int>(std::ceil(next - 1e-9));
        }
        after.repetitions = before.repetitions + 1;
    } else {
        after.repetitions = 0;
        after.intervalDays = 1;
    }
    const int miss = 5 - q;
    after.easiness = std::max(kSm2LeastEasiness, easiness + (0.1 - miss * (0.08 + miss * 0.02)));
    // Kept to two decimals, so that a stored card reads back as it was.
    after.easiness = std::round(after.easiness * 100.0) / 100.0;
    // An interval of a few centuries is as far as a date needs to go.
    after.intervalDays = std::min(after.intervalDays, 36500);
    return after;
}

}  // namespace wm::site
