/*
 * Carries speech from a rendering thread to a player: the renderer converts and appends samples,
 * adds events and finally calls Finish, while the player reads whole frames and takes events once
 * their time has been played. All state sits under one mutex, and the condition variable wakes a
 * renderer waiting in WaitForRoom whenever the player takes data or the stream is cancelled.
 */
#include "platform/espeak/SpeechStream.h"

#include "platform/espeak/EspeakVoices.h"
#include "platform/espeak/SpeechRenderer.h"

#include <algorithm>

namespace wm {

SpeechStream::SpeechStream(const SaftFormat& format, int aheadMs) : format_(format), converter_(kEspeakSampleRate, format)
{
    // Multiplying before dividing keeps the precision, and qint64 keeps the product from
    // overflowing; at 22050 Hz with 2 bytes a frame, 1500 ms gives 22050 * 2 * 1500 / 1000 = 66150
    // bytes.
    aheadBytes_ = qint64(format.sampleRate) * format.BytesPerFrame() * aheadMs / 1000;
}

void SpeechStream::AppendSamples(const int16_t* samples, int count, double gain)
{
    // Conversion runs before the lock is taken, so the player is not held up while samples are
    // converted.
    QByteArray converted;
    converter_.Convert(samples, count, gain, &converted);
    std::lock_guard<std::mutex> hold(lock_);
    data_.append(converted);
    totalBytes_ += converted.size();
    peakWaiting_ = std::max(peakWaiting_, qint64(data_.size()));
}

void SpeechStream::WaitForRoom()
{
    std::unique_lock<std::mutex> hold(lock_);
    // The predicate is checked again after every wake, and the cancel check lets a cancel end the
    // wait even when the buffer is still full.
    taken_.wait(hold, [this] { return cancel.load() || data_.size() < aheadBytes_; });
}

void SpeechStream::Cancel()
{
    {
        // Setting the flag under the lock means a renderer that has just tested the predicate
        // cannot miss the notify and sleep through the cancel.
        std::lock_guard<std::mutex> hold(lock_);
        cancel = true;
    }
    taken_.notify_all();
    WakeRenderers();
}

qint64 SpeechStream::PeakWaitingBytes() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return peakWaiting_;
}

qint64 SpeechStream::WaitingBytes() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return data_.size();
}

void SpeechStream::AddEvent(const RenderEvent& event)
{
    std::lock_guard<std::mutex> hold(lock_);
    events_.append(event);
}

void SpeechStream::Finish()
{
    std::lock_guard<std::mutex> hold(lock_);
    finished_ = true;
}

QByteArray SpeechStream::Read(qint64 maxBytes)
{
    QByteArray out;
    {
        std::lock_guard<std::mutex> hold(lock_);
        const qint64 frame = format_.BytesPerFrame();
        const qint64 available = data_.size();
        // Rounds down to whole frames: with 2-byte frames, 10 bytes available and maxBytes 5, min
        // gives 5, then 5 / 2 * 2 = 4 bytes are taken.
        const qint64 count = std::min(available, maxBytes) / frame * frame;
        out = data_.left(count);
        data_.remove(0, count);
        readPos_ += count;
    }
    // Only a read that took bytes can make room, so only then is a waiting renderer woken.
    if (!out.isEmpty()) {
        taken_.notify_all();
    }
    return out;
}

qint64 SpeechStream::SampleToUSecs(qint64 sample)
{
    // Samples are counted at the espeak rate and not at the output rate; multiplying first keeps
    // the precision, so a sample equal to kEspeakSampleRate gives 1000000 µs.
    return sample * 1000000 / kEspeakSampleRate;
}

QList<RenderEvent> SpeechStream::TakeEventsUpTo(qint64 usec)
{
    std::lock_guard<std::mutex> hold(lock_);
    QList<RenderEvent> due;
    // Events are taken from the front while they are due, so they must be queued in sample order;
    // the first event not yet due holds back any events queued after it.
    while (!events_.isEmpty() && SampleToUSecs(events_.first().sample) <= usec) {
        due.append(events_.takeFirst());
    }
    return due;
}

QList<RenderEvent> SpeechStream::TakeAllEvents()
{
    std::lock_guard<std::mutex> hold(lock_);
    QList<RenderEvent> all = events_;
    events_.clear();
    return all;
}

bool SpeechStream::Finished() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return finished_;
}

bool SpeechStream::AllRead() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return finished_ && data_.isEmpty();
}

qint64 SpeechStream::TotalUSecs() const
{
    std::lock_guard<std::mutex> hold(lock_);
    // Counts every byte ever appended, including bytes already read; at 22050 Hz with 2-byte
    // frames, 44100 bytes give 22050 frames and so 1000000 µs.
    return totalBytes_ / format_.BytesPerFrame() * 1000000 / format_.sampleRate;
}

}  // namespace wm
