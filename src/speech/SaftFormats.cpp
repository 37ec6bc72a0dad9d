#include "speech/SaftFormats.h"

namespace wm {

const std::array<SaftFormat, kSaftCount>& SaftFormats()
{
    static const std::array<SaftFormat, kSaftCount> table = [] {
        struct Rate {
            int hz;
            int kHzName;
        };
        const Rate rates[] = {{8000, 8},   {11025, 11}, {12000, 12}, {16000, 16}, {22050, 22},
                              {24000, 24}, {32000, 32}, {44100, 44}, {48000, 48}};
        std::array<SaftFormat, kSaftCount> formats;
        int i = 0;
        for (const Rate& rate : rates) {
            for (int bits : {8, 16}) {
                for (int channels : {1, 2}) {
                    formats[i] = SaftFormat{kSaftFirstNumber + i, rate.hz, bits, channels,
                                            QStringLiteral("SAFT%1kHz%2Bit%3")
                                                .arg(rate.kHzName)
                                                .arg(bits)
                                                .arg(channels == 1 ? u"Mono" : u"Stereo")};
                    ++i;
                }
            }
        }
        return formats;
    }();
    return table;
}

const SaftFormat* SaftFormatByNumber(int number)
{
    const int index = number - kSaftFirstNumber;
    if (index < 0 || index >= kSaftCount) {
        return nullptr;
    }
    return &SaftFormats()[index];
}

const SaftFormat* SaftFormatByName(const QString& name)
{
    for (const SaftFormat& format : SaftFormats()) {
        if (format.name == name) {
            return &format;
        }
    }
    return nullptr;
}

}  // namespace wm
