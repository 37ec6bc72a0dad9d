#pragma once

#include <functional>

namespace wm {

// A whole number within a range. Assigning a value outside the range throws
// SpeechError; assigning the value already held does nothing; any other
// assignment runs the change handler.
class IntegerHolder {
public:
    void SetRange(int min, int max);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const { return value_; }
    void SetValue(int value);
    void OnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

private:
    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
    std::function<void()> onChange_;
};

}  // namespace wm
