#pragma once

#include "SpeechMarkup.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

namespace wm {

// Something that happens at a sample of the rendered speech.
struct RenderEvent {
    enum Type { Word, VoiceChange } type = Word;
    qint64 sample = 0;  // at the espeak rate
    int pos = 0;        // Word: UTF-16 position and length in the markup text
    int length = 0;
    QString description;  // VoiceChange: the new voice
};

struct RenderSettings {
    int voice = 0;     // index in EspeakVoiceList()
    int rate = 0;      // -10..10
    int volume = 100;  // 0..100
};

// The espeak rate in words per minute for an engine rate: 0 is normal
// speed, each step a factor of 3^(1/10), held within espeak's range.
int EspeakWordsPerMinute(int rate);

// Renders segments with espeak-ng into 16-bit mono samples at
// kEspeakSampleRate, in the calling thread. Returns false when `cancel` was
// set, which ends the rendering at the next block. Only one rendering runs
// at a time in the process; others wait.
bool RenderSpeech(const QList<SpeechSegment>& segments, const RenderSettings& settings,
                  const std::atomic<bool>* cancel, const std::function<void(const int16_t*, int, double gain)>& audio,
                  const std::function<void(const RenderEvent&)>& event);

}  // namespace wm
