#pragma once

#include "platform/espeak/PcmConverter.h"
#include "platform/espeak/SpeechRenderer.h"
#include "speech/SaftFormats.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace wm {

// How much speech the renderer may have ready before the player takes it.
constexpr int kRenderAheadMs = 1500;

// Speech in the output format, filled by a rendering thread and drained by
// the player, with its events in order. The renderer keeps at most about
// kRenderAheadMs (plus the piece it is rendering) waiting in the stream.
class SpeechStream {
public:
    explicit SpeechStream(const SaftFormat& format, int aheadMs = kRenderAheadMs);

    // Rendering side.
    void AppendSamples(const int16_t* samples, int count, double gain);
    void AddEvent(const RenderEvent& event);
    void Finish();
    // Waits until less than the render-ahead amount is waiting to be played,
    // or the stream is cancelled.
    void WaitForRoom();
    std::atomic<bool> cancel{false};
    // Sets `cancel` and wakes the renderer wherever it waits.
    void Cancel();

    // Playing side.
    const SaftFormat& Format() const { return format_; }
    QByteArray Read(qint64 maxBytes);
    // Events due at or before `usec` of played output, removed from the stream.
    QList<RenderEvent> TakeEventsUpTo(qint64 usec);
    QList<RenderEvent> TakeAllEvents();
    bool Finished() const;
    bool AllRead() const;  // finished and nothing left to read
    qint64 TotalUSecs() const;
    qint64 WaitingBytes() const;      // rendered, not yet read
    qint64 PeakWaitingBytes() const;  // the most that was ever waiting
    static qint64 SampleToUSecs(qint64 sample);

private:
    mutable std::mutex lock_;
    std::condition_variable taken_;
    qint64 aheadBytes_ = 0;
    qint64 peakWaiting_ = 0;
    SaftFormat format_;
    PcmConverter converter_;
    QByteArray data_;
    qint64 readPos_ = 0;
    qint64 totalBytes_ = 0;
    QList<RenderEvent> events_;
    bool finished_ = false;
};

}  // namespace wm
