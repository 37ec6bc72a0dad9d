/*
 * Renders speech segments into 16-bit samples with espeak-ng. RenderSpeech walks the segments and
 * emits each silence as blocks of zeros. It splits each text segment into pieces at sentence,
 * clause or space boundaries, sized by the speaking rate. Each piece is synthesised while a Turn
 * is held: a first-come ticket on a queue shared by the whole process, since espeak-ng keeps one
 * global state. The synthesis callback reaches the piece's state through g_job, which is set only
 * around espeak_Synth. It turns word events into RenderEvents carrying markup positions and passes
 * audio on with the piece's gain. Cancellation is checked between segments, pieces and silence
 * blocks, and inside the callback.
 */
#include "platform/espeak/SpeechRenderer.h"

#include "platform/espeak/EspeakVoices.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace wm {

namespace {

// espeak-ng keeps its state in the process: renderers take turns at it, in
// the order they asked, and give way between pieces.
struct TurnQueue {
    std::mutex lock;
    std::condition_variable changed;
    // Tickets in the order they were issued. Only the front ticket may take the turn, and only
    // when none is held.
    std::deque<quint64> waiting;
    quint64 nextTicket = 0;
    bool busy = false;
    int loadedVoice = -1;  // the voice espeak-ng has loaded
};

TurnQueue& turns()
{
    static TurnQueue* queue = new TurnQueue;  // outlives any renderer thread at exit
    return *queue;
}

// One turn at espeak-ng; not held when `cancel` was set while waiting.
class Turn {
public:
    explicit Turn(const std::atomic<bool>* cancel)
    {
        TurnQueue& q = turns();
        std::unique_lock<std::mutex> hold(q.lock);
        const quint64 ticket = q.nextTicket++;
        q.waiting.push_back(ticket);
        for (;;) {
            // Checked under the lock. The ticket is removed and the others woken so that the
            // waiter now at the front can go.
            if (cancel && cancel->load()) {
                q.waiting.erase(std::find(q.waiting.begin(), q.waiting.end(), ticket));
                q.changed.notify_all();
                return;
            }
            if (!q.busy && q.waiting.front() == ticket) {
                q.waiting.pop_front();
                q.busy = true;
                held_ = true;
                return;
            }
            // WakeRenderers() wakes a cancelled waiter; the timeout is a safety net.
            q.changed.wait_for(hold, std::chrono::milliseconds(50));
        }
    }
    ~Turn()
    {
        if (!held_) {
            return;
        }
        TurnQueue& q = turns();
        {
            std::lock_guard<std::mutex> hold(q.lock);
            // busy is cleared under the lock; the wake happens after the lock is released.
            q.busy = false;
        }
        q.changed.notify_all();
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    bool Held() const { return held_; }

private:
    bool held_ = false;
};

// What the synthesis callback works on; set while a turn is held.
struct Job {
    const SpeechSegment* segment = nullptr;
    // The offset added to callback positions to turn them into segment text offsets.
    int pieceStart = 0;                 // UTF-16 offset of the piece in the segment text
    // Has one more entry than the piece has code points: entry k is the UTF-16 offset of code
    // point k.
    std::vector<int> codePointToUtf16;  // within the piece
    qint64 pieceSample = 0;             // sample at which this piece began
    qint64 produced = 0;                // samples produced so far
    double gain = 1;
    const std::atomic<bool>* cancel = nullptr;
    const std::function<void(const int16_t*, int, double)>* audio = nullptr;
    const std::function<void(const RenderEvent&)>* event = nullptr;
};

// A single global, valid only while the current thread holds a Turn, so it belongs to one
// synthesis at a time.
Job* g_job = nullptr;

int synthesised(short* wav, int count, espeak_EVENT* events)
{
    Job& job = *g_job;
    for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type != espeakEVENT_WORD) {
            continue;
        }
        // text_position counts code points from 1. Clamping keeps both indexes inside the map. For
        // "a😀b" the map is [0,1,3,4]; a word at position 3 with length 1 gives first 2 and last 3,
        // which is UTF-16 3..4, the "b".
        const int points = int(job.codePointToUtf16.size()) - 1;
        const int first = std::clamp(e->text_position - 1, 0, points);
        const int last = std::clamp(first + std::max(e->length, 0), first, points);
        const int u16First = job.pieceStart + job.codePointToUtf16[first];
        const int u16Last = job.pieceStart + job.codePointToUtf16[last];
        if (u16Last <= u16First || u16First >= job.segment->sourcePos.size()) {
            continue;
        }
        RenderEvent word;
        word.type = RenderEvent::Word;
        // audio_position is in milliseconds within the piece. Adding pieceSample places the event
        // on the running sample count.
        word.sample = job.pieceSample + qint64(e->audio_position) * kEspeakSampleRate / 1000;
        word.pos = job.segment->sourcePos[u16First];
        // The length is measured in markup positions, so tags inside a word lengthen it.
        word.length = job.segment->sourcePos[u16Last - 1] + 1 - word.pos;
        (*job.event)(word);
    }
    if (wav && count > 0) {
        (*job.audio)(wav, count, job.gain);
        job.produced += count;
    }
    // A non-zero return asks espeak-ng to stop synthesising this piece.
    return job.cancel && job.cancel->load() ? 1 : 0;
}

int voiceFor(const SpeechStyle& style, int fallback)
{
    int found = -1;
    if (!style.voiceName.isEmpty()) {
        found = FindVoiceByName(style.voiceName);
    } else if (!style.voiceLanguage.isEmpty()) {
        found = FindVoiceByLanguage(style.voiceLanguage);
    }
    // An unknown voice name or language falls back to the voice from the settings.
    return found >= 0 ? found : fallback;
}

bool endsSentence(const QString& text, int i)
{
    const QChar c = text.at(i);
    if (c == u'\n' || c == u'\r') {
        return true;
    }
    // The end of the text counts as being followed by a space.
    const bool followedBySpace = i + 1 >= text.size() || text.at(i + 1).isSpace();
    return followedBySpace && (c == u'.' || c == u'!' || c == u'?');
}

bool endsClause(const QString& text, int i)
{
    const QChar c = text.at(i);
    const bool followedBySpace = i + 1 >= text.size() || text.at(i + 1).isSpace();
    return followedBySpace && (c == u',' || c == u';' || c == u':');
}

}  // namespace

int EspeakWordsPerMinute(int rate)
{
    // Maps -10..10 geometrically: 0 gives the normal rate, 10 three times it, and -10 a third of
    // it. espeak's limits bound the result.
    const double wpm = espeakRATE_NORMAL * std::pow(3.0, std::clamp(rate, -10, 10) / 10.0);
    return std::clamp(int(std::lround(wpm)), espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
}

int MaxPieceLength(int rate)
{
    // About a hundred units are five or six seconds of speech at normal speed.
    const double speed = double(EspeakWordsPerMinute(rate)) / EspeakWordsPerMinute(0);
    // Rate 0 gives 100 units. Faster speech gets longer pieces, up to 300, and slower speech
    // shorter ones, down to 30.
    return std::clamp(int(std::lround(100 * speed)), 30, 300);
}

QList<TextPiece> SplitIntoPieces(const QString& text, int maxLength)
{
    // A limit below 8 is raised to 8.
    maxLength = std::max(maxLength, 8);
    QList<TextPiece> pieces;
    const int n = int(text.size());
    int start = 0;
    while (n - start > maxLength) {
        const int limit = start + maxLength;
        int sentence = -1;
        int clause = -1;
        int space = -1;
        // Later matches overwrite earlier ones, so the split point is the last sentence end before
        // the limit, else the last clause end, else the last space.
        for (int i = start; i < limit; ++i) {
            if (endsSentence(text, i)) {
                sentence = i + 1;
            } else if (endsClause(text, i)) {
                clause = i + 1;
            } else if (text.at(i).isSpace() && i > start) {
                // i > start keeps a leading space from yielding an empty piece.
                space = i;
            }
        }
        TextPiece piece;
        piece.start = start;
        int end = limit;
        if (sentence > start) {
            end = sentence;
        } else if (clause > start) {
            end = clause;
        } else if (space > start) {
            // The space itself begins the next piece. Such a piece is not closing, so espeak adds
            // no end pause in the middle of a sentence.
            end = space;
            piece.closing = false;
        } else {
            piece.closing = false;
            // With no break inside the limit, the text is cut at the limit. Since maxLength is at
            // least 8, stepping back one unit still leaves the piece non-empty.
            if (text.at(end - 1).isHighSurrogate()) {
                --end;  // keep a character outside the basic plane whole
            }
        }
        piece.length = end - start;
        pieces.append(piece);
        start = end;
    }
    // Adds the remainder as a closing piece. Empty text gives a single empty piece.
    if (start < n || pieces.isEmpty()) {
        pieces.append(TextPiece{start, n - start, true});
    }
    return pieces;
}

void WakeRenderers()
{
    // Taking and releasing the lock makes any waiter that has just checked `cancel` reach its wait
    // before the notify, so the wake is not lost.
    TurnQueue& q = turns();
    {
        std::lock_guard<std::mutex> hold(q.lock);
    }
    q.changed.notify_all();
}

bool RenderSpeech(const QList<SpeechSegment>& segments, const RenderSettings& settings, const std::atomic<bool>* cancel,
                  const std::function<void(const int16_t*, int, double)>& audio,
                  const std::function<void(const RenderEvent&)>& event, const std::function<void()>& pace)
{
    if (!StartEspeak()) {
        return false;
    }
    const QList<EspeakVoice>& voices = EspeakVoiceList();
    const auto cancelled = [cancel] { return cancel && cancel->load(); };
    qint64 produced = 0;
    // The silence budget is shared by all silence segments of this call.
    int silenceLeftMs = kMaxSilenceMsPerRequest;
    int reported = settings.voice;
    for (const SpeechSegment& segment : segments) {
        if (cancelled()) {
            break;
        }
        const SpeechStyle& style = segment.style;
        if (segment.silenceMs > 0) {
            const int ms = std::min(segment.silenceMs, silenceLeftMs);
            silenceLeftMs -= ms;
            // One reusable block of zeros. pace runs before each block, and cancellation can stop
            // a long silence between blocks.
            const std::vector<int16_t> block(size_t(kSilenceBlockMs) * kEspeakSampleRate / 1000, 0);
            qint64 left = qint64(ms) * kEspeakSampleRate / 1000;
            while (left > 0) {
                if (pace) {
                    pace();
                }
                if (cancelled()) {
                    break;
                }
                const int count = int(std::min<qint64>(left, qint64(block.size())));
                audio(block.data(), count, 0);
                produced += count;
                left -= count;
            }
            continue;
        }
        const int voice = voiceFor(style, settings.voice);
        if (voice < 0 || voice >= voices.size()) {
            continue;
        }
        // A VoiceChange event is raised only when the voice differs from the last one reported,
        // starting from the settings' voice, so the default voice raises none.
        if (voice != reported) {
            RenderEvent change;
            change.type = RenderEvent::VoiceChange;
            change.sample = produced;
            change.description = voices[voice].description;
            event(change);
            reported = voice;
        }
        const double gain =
            std::clamp(settings.volume, 0, 100) / 100.0 * style.volume / 100.0 * (style.emphasis ? 1.25 : 1.0);
        // The sum may leave -10..10; EspeakWordsPerMinute clamps it.
        const int rate = (style.absoluteRate ? *style.absoluteRate : settings.rate) + style.rateChange;
        for (const TextPiece& piece : SplitIntoPieces(segment.text, MaxPieceLength(rate))) {
            if (pace) {
                pace();
            }
            // A turn is taken per piece, so other renderers can run between this renderer's
            // pieces.
            const Turn turn(cancel);
            if (!turn.Held() || cancelled()) {
                break;
            }
            TurnQueue& q = turns();
            // loadedVoice lives in the shared queue, so a voice another renderer loaded is reused
            // when it matches.
            if (q.loadedVoice != voice) {
                espeak_SetVoiceByName(voices[voice].identifier.constData());
                q.loadedVoice = voice;
            }
            // The callback and parameters are set for every piece because another renderer may
            // have changed them between turns. Volume stays at 100 because loudness is applied as
            // gain in the audio callback.
            espeak_SetSynthCallback(synthesised);
            espeak_SetParameter(espeakRATE, EspeakWordsPerMinute(rate), 0);
            espeak_SetParameter(espeakVOLUME, 100, 0);
            // Each pitch step is 5 around 50: pitch 10 gives 100 and pitch -10 gives 0.
            espeak_SetParameter(espeakPITCH, std::clamp(50 + 5 * style.pitch, 0, 100), 0);
            espeak_SetParameter(espeakRANGE, style.emphasis ? 80 : 50, 0);

            const std::u32string points = segment.text.mid(piece.start, piece.length).toStdU32String();
            // One wchar_t per code point, matching the character positions the callback's map is
            // indexed by.
            const std::wstring wide(points.begin(), points.end());
            Job job;
            job.segment = &segment;
            job.pieceStart = piece.start;
            job.codePointToUtf16.assign(1, 0);
            for (char32_t c : points) {
                job.codePointToUtf16.push_back(job.codePointToUtf16.back() + (c > 0xFFFF ? 2 : 1));
            }
            job.pieceSample = produced;
            job.produced = produced;
            job.gain = gain;
            job.cancel = cancel;
            job.audio = &audio;
            job.event = &event;
            g_job = &job;
            // The size counts the terminating null. Only closing pieces ask for an end pause.
            espeak_Synth(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t), 0, POS_CHARACTER, 0,
                         espeakCHARS_WCHAR | (piece.closing ? espeakENDPAUSE : 0), nullptr, nullptr);
            g_job = nullptr;
            // Carries the sample count forward so that later events and pieces continue from it.
            produced = job.produced;
        }
    }
    // Returns false whenever cancellation was requested, even if every piece was already rendered.
    return !cancelled();
}

}  // namespace wm
