#include "SpeechRenderer.h"

#include "EspeakVoices.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace wm {

namespace {

std::mutex& EspeakLock()
{
    static std::mutex lock;
    return lock;
}

// What the synthesis callback works on; set while the lock is held.
struct Job {
    const SpeechSegment* segment = nullptr;
    std::vector<int> codePointToUtf16;
    qint64 segmentStart = 0;  // sample at which this segment began
    qint64 produced = 0;      // samples produced so far
    double gain = 1;
    const std::atomic<bool>* cancel = nullptr;
    const std::function<void(const int16_t*, int, double)>* audio = nullptr;
    const std::function<void(const RenderEvent&)>* event = nullptr;
};

Job* g_job = nullptr;

int Synthesised(short* wav, int count, espeak_EVENT* events)
{
    Job& job = *g_job;
    for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type != espeakEVENT_WORD) {
            continue;
        }
        const int points = int(job.codePointToUtf16.size()) - 1;
        const int first = std::clamp(e->text_position - 1, 0, points);
        const int last = std::clamp(first + std::max(e->length, 0), first, points);
        const int u16First = job.codePointToUtf16[first];
        const int u16Last = job.codePointToUtf16[last];
        if (u16Last <= u16First || u16First >= job.segment->sourcePos.size()) {
            continue;
        }
        RenderEvent word;
        word.type = RenderEvent::Word;
        word.sample = job.segmentStart + qint64(e->audio_position) * kEspeakSampleRate / 1000;
        word.pos = job.segment->sourcePos[u16First];
        word.length = job.segment->sourcePos[u16Last - 1] + 1 - word.pos;
        (*job.event)(word);
    }
    if (wav && count > 0) {
        (*job.audio)(wav, count, job.gain);
        job.produced += count;
    }
    return job.cancel && job.cancel->load() ? 1 : 0;
}

int VoiceFor(const SpeechStyle& style, int fallback)
{
    int found = -1;
    if (!style.voiceName.isEmpty()) {
        found = FindVoiceByName(style.voiceName);
    } else if (!style.voiceLanguage.isEmpty()) {
        found = FindVoiceByLanguage(style.voiceLanguage);
    }
    return found >= 0 ? found : fallback;
}

}  // namespace

int EspeakWordsPerMinute(int rate)
{
    const double wpm = espeakRATE_NORMAL * std::pow(3.0, std::clamp(rate, -10, 10) / 10.0);
    return std::clamp(int(std::lround(wpm)), espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
}

bool RenderSpeech(const QList<SpeechSegment>& segments, const RenderSettings& settings,
                  const std::atomic<bool>* cancel, const std::function<void(const int16_t*, int, double)>& audio,
                  const std::function<void(const RenderEvent&)>& event)
{
    if (!StartEspeak()) {
        return false;
    }
    const QList<EspeakVoice>& voices = EspeakVoiceList();
    std::lock_guard<std::mutex> hold(EspeakLock());
    espeak_SetSynthCallback(Synthesised);
    Job job;
    job.cancel = cancel;
    job.audio = &audio;
    job.event = &event;
    g_job = &job;

    int current = -1;  // the voice loaded into espeak
    int reported = settings.voice;
    for (const SpeechSegment& segment : segments) {
        if (cancel && cancel->load()) {
            break;
        }
        const SpeechStyle& style = segment.style;
        const double gain = std::clamp(settings.volume, 0, 100) / 100.0 * style.volume / 100.0 *
                            (style.emphasis ? 1.25 : 1.0);
        if (segment.silenceMs > 0) {
            std::vector<int16_t> zeros(size_t(qint64(segment.silenceMs) * kEspeakSampleRate / 1000), 0);
            audio(zeros.data(), int(zeros.size()), 0);
            job.produced += qint64(zeros.size());
            continue;
        }
        const int voice = VoiceFor(style, settings.voice);
        if (voice < 0 || voice >= voices.size()) {
            continue;
        }
        if (voice != current) {
            espeak_SetVoiceByName(voices[voice].identifier.constData());
            current = voice;
        }
        if (voice != reported) {
            RenderEvent change;
            change.type = RenderEvent::VoiceChange;
            change.sample = job.produced;
            change.description = voices[voice].description;
            event(change);
            reported = voice;
        }
        const int rate = (style.absoluteRate ? *style.absoluteRate : settings.rate) + style.rateChange;
        espeak_SetParameter(espeakRATE, EspeakWordsPerMinute(rate), 0);
        espeak_SetParameter(espeakVOLUME, 100, 0);
        espeak_SetParameter(espeakPITCH, std::clamp(50 + 5 * style.pitch, 0, 100), 0);
        espeak_SetParameter(espeakRANGE, style.emphasis ? 80 : 50, 0);

        const std::u32string points = segment.text.toStdU32String();
        std::wstring wide(points.begin(), points.end());
        job.codePointToUtf16.assign(1, 0);
        for (char32_t c : points) {
            job.codePointToUtf16.push_back(job.codePointToUtf16.back() + (c > 0xFFFF ? 2 : 1));
        }
        job.segment = &segment;
        job.segmentStart = job.produced;
        job.gain = gain;
        espeak_Synth(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t), 0, POS_CHARACTER, 0,
                     espeakCHARS_WCHAR | espeakENDPAUSE, nullptr, nullptr);
    }
    g_job = nullptr;
    return !(cancel && cancel->load());
}

}  // namespace wm
