#pragma once

#include "speech/SaftFormats.h"

#include <QByteArray>

#include <cstdint>

namespace wm {

// Turns a stream of 16-bit mono samples into another rate, channel count and
// sample size (linear interpolation). Blocks may be of any length; the
// conversion carries on across them.
class PcmConverter {
public:
    PcmConverter(int inputRate, const SaftFormat& output);
    // Appends the converted block to `out`; `gain` scales the samples (0..1).
    void Convert(const int16_t* samples, int count, double gain, QByteArray* out);

private:
    void put(int sample, QByteArray* out) const;

    SaftFormat format_;
    double step_;
    double next_ = 0;  // input position of the next output sample; -1 is the last sample of the previous block
    int previous_ = 0;
};

}  // namespace wm
