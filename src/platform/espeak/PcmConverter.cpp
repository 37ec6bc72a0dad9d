/*
 * Resamples 16-bit mono speech by linear interpolation into a SaftFormat's rate, channel count and
 * sample size, keeping its position and last sample between blocks.
 */
#include "platform/espeak/PcmConverter.h"

#include <algorithm>
#include <cmath>

namespace wm {

PcmConverter::PcmConverter(int inputRate, const SaftFormat& output)
    : format_(output), step_(double(inputRate) / output.sampleRate)
{}

void PcmConverter::Convert(const int16_t* samples, int count, double gain, QByteArray* out)
{
    if (count <= 0) {
        return;
    }
    // A position between -1 and 0 interpolates from the previous block's last sample.
    auto at = [&](int i) { return i < 0 ? previous_ : int(samples[i]); };
    // With step 2 and a 5-sample block, samples 0, 2 and 4 are output, and next_ ends at 6 - 5 = 1
    // for the next block.
    while (next_ <= count - 1) {
        const int i = int(std::floor(next_));
        const double fraction = next_ - i;
        double value = at(i);
        if (fraction > 0 && i + 1 < count) {
            value += (at(i + 1) - value) * fraction;
        }
        put(int(std::lround(std::clamp(value * gain, -32768.0, 32767.0))), out);
        next_ += step_;
    }
    next_ -= count;
    previous_ = samples[count - 1];
}

void PcmConverter::put(int sample, QByteArray* out) const
{
    for (int channel = 0; channel < format_.channels; ++channel) {
        if (format_.bits == 8) {
            // 8-bit output is unsigned, the high byte offset by 128; 16-bit output is
            // little-endian; the same value goes to every channel.
            out->append(char(uint8_t((sample >> 8) + 128)));
        } else {
            out->append(char(sample & 0xFF));
            out->append(char((sample >> 8) & 0xFF));
        }
    }
}

}  // namespace wm
