#pragma once

#include <QString>

#include <array>

namespace wm {

// One of the 36 audio formats of the format list. The engine format number is
// 4 + the list index; the name is "SAFT" + kHz + "kHz" + bits + "Bit" + "Mono"/"Stereo".
struct SaftFormat {
    int number;
    int sampleRate;  // Hz: 8000, 11025, 12000, ... 48000
    int bits;        // 8 (unsigned samples) or 16 (signed)
    int channels;    // 1 or 2
    QString name;

    int BytesPerFrame() const { return bits / 8 * channels; }
};

constexpr int kSaftFirstNumber = 4;
constexpr int kSaftCount = 36;
constexpr int kSaftDefaultIndex = 18;  // "SAFT22kHz16BitMono"

const std::array<SaftFormat, kSaftCount>& SaftFormats();
// The format with this engine number, or nullptr outside 4..39.
const SaftFormat* SaftFormatByNumber(int number);
// The format with this name (exact), or nullptr.
const SaftFormat* SaftFormatByName(const QString& name);

}  // namespace wm
