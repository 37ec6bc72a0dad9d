/*
 * Wraps one PulseAudio playback stream for a player that polls it. The constructor creates and
 * connects the stream under the connection's loop lock. Every later call takes the same lock,
 * checks that the stream is ready, and otherwise returns a neutral value: 0, nothing, or the last
 * played time. A failure during setup is kept in setupError_ and takes precedence; after that,
 * Error reads the connection and stream state live. The stream holds a shared pointer to the
 * connection, so the PulseConnection object lives at least as long as the stream.
 */
#include "platform/espeak/PulseStream.h"

#include "platform/espeak/PulseServer.h"

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace wm {

namespace {

// Holds the connection's loop lock for a scope.
class LoopLock {
public:
    // Locks on construction and unlocks on destruction. Every pa_stream and pa_context call in
    // this file runs outside the loop thread and needs this lock held.
    explicit LoopLock(const PulseConnection& connection) : loop_(connection.loop) { pa_threaded_mainloop_lock(loop_); }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

// Drops the reference to an asynchronous operation without waiting for it to finish. A null
// operation, which means the call failed, is ignored.
void run(pa_operation* op)
{
    if (op) {
        pa_operation_unref(op);
    }
}

}  // namespace

PulseStream::PulseStream(std::shared_ptr<PulseConnection> connection, const QByteArray& sink, const SaftFormat& format)
    : connection_(std::move(connection))
{
    if (!connection_) {
        setupError_ = QStringLiteral("No audio output device is available");
        return;
    }
    // Good() and the fields it reads belong to the loop thread, so the lock is taken before
    // checking them.
    const LoopLock hold(*connection_);
    if (!connection_->Good()) {
        setupError_ = QStringLiteral("The connection to the sound server was lost");
        return;
    }
    pa_sample_spec spec{};
    // 8-bit audio is sent as unsigned samples; any other depth is sent as signed 16-bit
    // little-endian.
    spec.format = format.bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    spec.rate = uint32_t(format.sampleRate);
    spec.channels = uint8_t(format.channels);
    stream_ = pa_stream_new(connection_->context, "Speech", &spec, nullptr);
    if (!stream_) {
        setupError_ = QString::fromUtf8(pa_strerror(pa_context_errno(connection_->context)));
        return;
    }
    // About a tenth of a second queued in the server keeps events in step.
    pa_buffer_attr attr{};
    // (uint32_t)-1 leaves the choice of each of these values to the server.
    attr.maxlength = uint32_t(-1);
    // The target length is a tenth of a second of bytes. For example, 22050 Hz with 2 bytes per
    // frame gives 22050*2/10 = 4410.
    attr.tlength = uint32_t(format.sampleRate * format.BytesPerFrame() / 10);
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    const auto flags =
        pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
    // An empty sink name passes null, which plays on the server's default sink.
    if (pa_stream_connect_playback(stream_, sink.isEmpty() ? nullptr : sink.constData(), &attr, flags, nullptr, nullptr) <
        0) {
        setupError_ = QString::fromUtf8(pa_strerror(pa_context_errno(connection_->context)));
    }
}

PulseStream::~PulseStream()
{
    if (stream_) {
        const LoopLock hold(*connection_);
        // Only a stream that is still connecting or ready is disconnected; a failed or terminated
        // stream is just released.
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) {
            pa_stream_disconnect(stream_);
        }
        pa_stream_unref(stream_);
    }
}

qint64 PulseStream::BytesFree()
{
    if (!stream_) {
        return 0;
    }
    const LoopLock hold(*connection_);
    if (pa_stream_get_state(stream_) != PA_STREAM_READY) {
        return 0;
    }
    const size_t room = pa_stream_writable_size(stream_);
    // (size_t)-1 is the library's error value and is reported as no room.
    return room == size_t(-1) ? 0 : qint64(room);
}

qint64 PulseStream::Write(const QByteArray& bytes)
{
    if (!stream_ || bytes.isEmpty()) {
        return 0;
    }
    const LoopLock hold(*connection_);
    if (pa_stream_get_state(stream_) != PA_STREAM_READY) {
        return 0;
    }
    const size_t room = pa_stream_writable_size(stream_);
    if (room == size_t(-1) || room == 0) {
        return 0;
    }
    // Writes no more than the room the server reports. The caller learns the count taken and
    // offers the rest again later.
    const size_t count = std::min(room, size_t(bytes.size()));
    if (pa_stream_write(stream_, bytes.constData(), count, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
        return 0;
    }
    return qint64(count);
}

void PulseStream::Trigger()
{
    if (!stream_) {
        return;
    }
    const LoopLock hold(*connection_);
    if (pa_stream_get_state(stream_) == PA_STREAM_READY) {
        // Starts playback even when less than the prebuffer amount is queued.
        run(pa_stream_trigger(stream_, nullptr, nullptr));
    }
}

qint64 PulseStream::PlayedUSecs()
{
    if (!stream_) {
        return played_;
    }
    const LoopLock hold(*connection_);
    pa_usec_t time = 0;
    if (pa_stream_get_state(stream_) == PA_STREAM_READY && pa_stream_get_time(stream_, &time) == 0) {
        // Kept from going backwards. An interpolated time may step back, and once the stream stops
        // being ready the last value stays.
        played_ = std::max(played_, qint64(time));
    }
    return played_;
}

void PulseStream::Suspend()
{
    if (!stream_) {
        return;
    }
    const LoopLock hold(*connection_);
    if (pa_stream_get_state(stream_) == PA_STREAM_READY) {
        // Corking with 1 pauses the stream; uncorking with 0 in Resume continues it.
        run(pa_stream_cork(stream_, 1, nullptr, nullptr));
    }
}

void PulseStream::Resume()
{
    if (!stream_) {
        return;
    }
    const LoopLock hold(*connection_);
    if (pa_stream_get_state(stream_) == PA_STREAM_READY) {
        run(pa_stream_cork(stream_, 0, nullptr, nullptr));
    }
}

QString PulseStream::Error()
{
    // A setup error always wins. Every path that leaves stream_ null also sets setupError_.
    if (!setupError_.isEmpty() || !stream_) {
        return setupError_;
    }
    const LoopLock hold(*connection_);
    if (!connection_->Good()) {
        return QStringLiteral("The connection to the sound server was lost");
    }
    // IS_GOOD covers the creating and ready states. A failed or terminated stream is reported with
    // the context's last error.
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) {
        return QStringLiteral("The audio output stopped playing (%1)")
            .arg(QString::fromUtf8(pa_strerror(pa_context_errno(connection_->context))));
    }
    return QString();
}

}  // namespace wm
