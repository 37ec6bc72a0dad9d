#include "platform/espeak/SpeechPlayback.h"

#include "platform/espeak/PulseServer.h"
#include "platform/espeak/PulseStream.h"

namespace wm {

namespace {

// How long the device may report no progress after the last sample was
// handed over before the stream counts as played.
constexpr qint64 kStallLimitMs = 1500;

}  // namespace

SpeechPlayback::SpeechPlayback(std::shared_ptr<PulseConnection> connection, const QByteArray& sink,
                               std::shared_ptr<SpeechStream> stream, bool paused, QObject* parent)
    : QObject(parent), stream_(std::move(stream)), paused_(paused)
{
    sink_ = std::make_unique<PulseStream>(std::move(connection), sink, stream_->Format());
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &SpeechPlayback::tick);
    timer_.start();
    stalled_.start();
}

SpeechPlayback::~SpeechPlayback()
{
    timer_.stop();
}

void SpeechPlayback::Pause()
{
    paused_ = true;
    if (sink_) {
        sink_->Suspend();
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
        sink_->Resume();
    }
    stalled_.restart();
    if (!finished_) {
        timer_.start();
    }
}

void SpeechPlayback::Stop()
{
    timer_.stop();
    sink_.reset();  // the sound ends now
    finished_ = true;
}

void SpeechPlayback::CheckOutput()
{
    if (finished_ || !announced_ || !sink_) {
        return;  // the first tick looks
    }
    const QString error = sink_->Error();
    if (!error.isEmpty()) {
        fail(error);
    }
}

void SpeechPlayback::tick()
{
    if (finished_ || !sink_) {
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
    const QString error = sink_->Error();
    if (!error.isEmpty()) {
        fail(error);
        return;
    }
    // Hand the device what it can take.
    qint64 room = sink_->BytesFree();
    while (room > 0) {
        if (pending_.isEmpty()) {
            pending_ = stream_->Read(room);
            if (pending_.isEmpty()) {
                break;
            }
        }
        const qint64 written = sink_->Write(pending_);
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
    // A short text, or the tail of a long one, may be less than the server
    // waits for before it starts to play.
    if (stream_->AllRead() && pending_.isEmpty() && !triggered_) {
        triggered_ = true;
        sink_->Trigger();
    }
    const qint64 played = sink_->PlayedUSecs();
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
    finished_ = true;
    emit Finished();
}

void SpeechPlayback::fail(const QString& description)
{
    if (finished_) {
        return;
    }
    timer_.stop();
    finished_ = true;
    emit Failed(description);
}

}  // namespace wm
