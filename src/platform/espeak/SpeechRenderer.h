#pragma once

#include "platform/espeak/SpeechMarkup.h"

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

// Silence that markup may ask for in one request, all silence elements
// together; what lies beyond is dropped.
constexpr int kMaxSilenceMsPerRequest = 60000;
// Silence is produced in blocks of this length.
constexpr int kSilenceBlockMs = 100;

// The longest piece of text rendered in one go at an engine rate, in UTF-16
// units: a few seconds of speech at that rate.
int MaxPieceLength(int rate);

// A piece of a text: [start, start + length), and whether it ends a sentence
// or a clause (spoken with a closing pause) or was cut inside one.
struct TextPiece {
    int start = 0;
    int length = 0;
    bool closing = true;
};

// Cuts `text` into pieces of at most `maxLength` units, each ending where a
// sentence ends if one does, else after a clause mark (, ; :), else between
// words; only a run without any of these is cut inside. The pieces cover the
// whole text, in order.
QList<TextPiece> SplitIntoPieces(const QString& text, int maxLength);

// Renders segments with espeak-ng into 16-bit mono samples at
// kEspeakSampleRate, in the calling thread. The text is rendered piece by
// piece (see SplitIntoPieces) and silence block by block; espeak-ng serves
// one rendering at a time in the process, and renderers take turns between
// pieces, first come first served. `pace`, when given, is called before each
// piece or block with no turn held: it may wait (for room in a buffer, say).
// Setting `cancel` ends the rendering within one piece, also while it waits
// for its turn; whoever sets it calls WakeRenderers() so that a waiting
// renderer sees it at once. Returns false when cancelled.
bool RenderSpeech(const QList<SpeechSegment>& segments, const RenderSettings& settings, const std::atomic<bool>* cancel,
                  const std::function<void(const int16_t*, int, double gain)>& audio,
                  const std::function<void(const RenderEvent&)>& event, const std::function<void()>& pace = {});

// Wakes renderers waiting for their turn so that they see a cancel flag.
void WakeRenderers();

}  // namespace wm
