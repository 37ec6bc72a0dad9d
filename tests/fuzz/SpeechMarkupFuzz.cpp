// Speech markup: any text (the input as UTF-8) gives segments whose every
// character points back into the text, in order, and whose settings stay in
// their ranges.
#include "FuzzCheck.h"
#include "platform/espeak/SpeechMarkup.h"

#include <cstdint>

namespace {

void CheckSegments(const QString& text, const QList<wm::SpeechSegment>& segments)
{
    int last = -1;
    for (const wm::SpeechSegment& s : segments) {
        FUZZ_CHECK(s.sourcePos.size() == s.text.size());
        for (qsizetype k = 0; k < s.sourcePos.size(); ++k) {
            const int pos = s.sourcePos[k];
            FUZZ_CHECK(pos >= 0 && pos < text.size());
            // The two halves of a character beyond the 16-bit range (an
            // entity such as "&#666666;") come from the same place.
            FUZZ_CHECK(pos > last || (pos == last && k > 0 && s.text[k].isLowSurrogate()));
            last = pos;
        }
        FUZZ_CHECK(s.silenceMs >= 0 && s.silenceMs <= 60000);
        FUZZ_CHECK(s.style.volume >= 0 && s.style.volume <= 100);
        FUZZ_CHECK(s.style.pitch >= -10 && s.style.pitch <= 10);
        FUZZ_CHECK(s.style.rateChange >= -10 && s.style.rateChange <= 10);
        if (s.style.absoluteRate)
            FUZZ_CHECK(*s.style.absoluteRate >= -10 && *s.style.absoluteRate <= 10);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CheckSegments(text, wm::ParseSpeechMarkup(text, true));
    const auto plain = wm::ParseSpeechMarkup(text, false);
    CheckSegments(text, plain);
    FUZZ_CHECK(plain.size() <= 1);
    return 0;
}
