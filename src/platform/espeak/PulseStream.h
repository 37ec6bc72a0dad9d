#pragma once

#include "speech/SaftFormats.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct pa_stream;

namespace wm {

struct PulseConnection;

// One playback stream on a sink of a PulseAudio connection, driven by polling
// from one thread. It starts to play once about a tenth of a second is queued,
// or at Trigger.
class PulseStream {
public:
    PulseStream(std::shared_ptr<PulseConnection> connection, const QByteArray& sink, const SaftFormat& format);
    ~PulseStream();
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    // How many bytes the stream takes now (0 while it is being set up).
    qint64 BytesFree();
    // Queues the bytes (as many as BytesFree allowed); how many it took.
    qint64 Write(const QByteArray& bytes);
    // Plays what is queued even when it is less than the start amount.
    void Trigger();
    // Microseconds of the stream the device has played.
    qint64 PlayedUSecs();
    void Suspend();
    void Resume();
    // Why the stream cannot play (the server went away, the sink is gone);
    // empty while it can.
    QString Error();

private:
    std::shared_ptr<PulseConnection> connection_;
    pa_stream* stream_ = nullptr;
    QString setupError_;
    qint64 played_ = 0;
};

}  // namespace wm
