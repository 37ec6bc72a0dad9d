#pragma once

#include "PcmConverter.h"
#include "SaftFormats.h"
#include "SpeechRenderer.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <mutex>

namespace wm {

// Speech in the output format, filled by a rendering thread and drained by
// the player, with its events in order.
class SpeechStream {
public:
    explicit SpeechStream(const SaftFormat& format);

    // Rendering side.
    void AppendSamples(const int16_t* samples, int count, double gain);
    void AddEvent(const RenderEvent& event);
    void Finish();
    std::atomic<bool> cancel{false};

    // Playing side.
    const SaftFormat& Format() const { return format_; }
    QByteArray Read(qint64 maxBytes);
    // Events due at or before `usec` of played output, removed from the stream.
    QList<RenderEvent> TakeEventsUpTo(qint64 usec);
    QList<RenderEvent> TakeAllEvents();
    bool Finished() const;
    bool AllRead() const;  // finished and nothing left to read
    qint64 TotalUSecs() const;
    static qint64 SampleToUSecs(qint64 sample);

private:
    mutable std::mutex lock_;
    SaftFormat format_;
    PcmConverter converter_;
    QByteArray data_;
    qint64 readPos_ = 0;
    qint64 totalBytes_ = 0;
    QList<RenderEvent> events_;
    bool finished_ = false;
};

}  // namespace wm
