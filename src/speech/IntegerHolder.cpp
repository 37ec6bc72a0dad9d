/*
 * Stores a bounded integer; SetRange does not check the held value, so it can lie outside a new
 * range until the next SetValue.
 */
#include "speech/IntegerHolder.h"

#include "speech/SpeechError.h"

namespace wm {

void IntegerHolder::SetRange(int min, int max)
{
    min_ = min;
    max_ = max;
}

void IntegerHolder::SetValue(int value)
{
    if (value < min_ || value > max_) {
        throw SpeechError{QStringLiteral("Invalid property value")};
    }
    if (value == value_) {
        return;
    }
    value_ = value;
    if (onChange_) {
        onChange_();
    }
}

}  // namespace wm
