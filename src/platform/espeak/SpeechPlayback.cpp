#include "platform/espeak/SpeechPlayback.h"

#include <QAudioFormat>
#include <QAudioSink>

#include <limits>

namespace wm {

namespace {

QAudioFormat toAudioFormat(const SaftFormat& format)
{
    QAudioFormat audio;
    audio.setSampleRate(format.sampleRate);
    audio.setChannelCount(format.channels);
    audio.setSampleFormat(format.bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return audio;
}

// How long the device may report no progress after the last sample was
// handed over before the stream counts as played.
constexpr qint64 kStallLimitMs = 1500;

}  // namespace

SpeechPlayback::SpeechPlayback(const QAudioDevice& device, std::shared_ptr<SpeechStream> stream, bool paused,
                               QObject* parent)
    : QObject(parent), stream_(std::move(stream)), paused_(paused)
{
    const SaftFormat& format = stream_->Format();
    sink_ = std::make_unique<QAudioSink>(device, toAudioFormat(format));
    // About a tenth of a second queued in the device keeps events in step.
    sink_->setBufferSize(format.sampleRate * format.BytesPerFrame() / 10);
    io_ = sink_->start();
    if (paused_) {
        sink_->suspend();
    }
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &SpeechPlayback::tick);
    timer_.start();
    stalled_.start();
}

SpeechPlayback::~SpeechPlayback()
{
    timer_.stop();
    if (sink_) {
        sink_->stop();
    }
}

void SpeechPlayback::Pause()
{
    paused_ = true;
    if (sink_) {
        sink_->suspend();
    }
    // Nothing to watch while paused; the stream is still announced first.
    if (announced_) {
        timer_.stop();
    }
}

void SpeechPlayback::Resume()
{
    paused_ = false;
    if (sink_) {
        sink_->resume();
    }
    stalled_.restart();
    if (!finished_) {
        timer_.start();
    }
}

void SpeechPlayback::Stop()
{
    timer_.stop();
    if (sink_) {
        sink_->stop();
    }
    finished_ = true;
}

void SpeechPlayback::tick()
{
    if (finished_) {
        return;
    }
    if (!announced_) {
        announced_ = true;
        emit Started();
        if (finished_) {
            return;
        }
    }
    if (paused_) {
        timer_.stop();  // Resume starts it again
        return;
    }
    if (!io_ || sink_->error() == QAudio::OpenError || sink_->error() == QAudio::FatalError) {
        // The device cannot play: the sound is dropped so that rendering
        // goes on, and the events still come, then the end.
        stream_->Read(std::numeric_limits<qint64>::max());
        if (stream_->AllRead()) {
            for (const RenderEvent& event : stream_->TakeAllEvents()) {
                emit Event(event);
            }
            finish();
        }
        return;
    }
    // Hand the device what it can take.
    qint64 room = sink_->bytesFree();
    while (room > 0) {
        if (pending_.isEmpty()) {
            pending_ = stream_->Read(room);
            if (pending_.isEmpty()) {
                break;
            }
        }
        const qint64 written = io_->write(pending_);
        if (written <= 0) {
            break;
        }
        if (!started_) {
            started_ = true;
            emit FirstAudio();
        }
        pending_.remove(0, written);
        room -= written;
    }
    const qint64 played = sink_->processedUSecs();
    for (const RenderEvent& event : stream_->TakeEventsUpTo(played)) {
        emit Event(event);
        if (finished_) {
            return;
        }
    }
    if (played != lastProcessed_) {
        lastProcessed_ = played;
        stalled_.restart();
    }
    // The device goes idle while some sound is still queued: the end is when
    // everything handed over has played.
    if (stream_->AllRead() && pending_.isEmpty() &&
        (played >= stream_->TotalUSecs() || stalled_.elapsed() > kStallLimitMs)) {
        for (const RenderEvent& event : stream_->TakeAllEvents()) {
            emit Event(event);
        }
        finish();
    }
}

void SpeechPlayback::finish()
{
    if (finished_) {
        return;
    }
    timer_.stop();
    if (sink_) {
        sink_->stop();
    }
    finished_ = true;
    emit Finished();
}

}  // namespace wm
