#pragma once

#include "platform/espeak/SpeechStream.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>

namespace wm {

struct PulseConnection;
class PulseStream;

// Plays one speech stream on a sink of the sound server and raises its events
// when the device plays the sample they belong to. Finished comes after the
// last sample has played; after Stop, nothing more comes. When the output
// stops working (the server went away), the sound ends and Failed comes
// instead of Finished.
class SpeechPlayback : public QObject {
    Q_OBJECT
public:
    SpeechPlayback(std::shared_ptr<PulseConnection> connection, const QByteArray& sink, std::shared_ptr<SpeechStream> stream,
                   bool paused, QObject* parent = nullptr);
    ~SpeechPlayback() override;

    void Pause();
    void Resume();
    // Stops the sound at once; no more events.
    void Stop();
    bool IsFinished() const { return finished_; }
    // Whether the player's timer runs (it does not while paused).
    bool IsTicking() const { return timer_.isActive(); }
    // Looks whether the output still works (also while paused, when nothing
    // else looks); raises Failed when it does not.
    void CheckOutput();

signals:
    // The stream's first tick, before any of its events.
    void Started();
    void FirstAudio();
    void Event(const wm::RenderEvent& event);
    void Finished();
    // The output stopped working; why.
    void Failed(const QString& description);

private:
    void tick();
    void finish();
    void fail(const QString& description);

    std::shared_ptr<SpeechStream> stream_;
    std::unique_ptr<PulseStream> sink_;
    QTimer timer_;
    QByteArray pending_;  // read from the stream, not yet taken by the device
    qint64 lastProcessed_ = -1;
    QElapsedTimer stalled_;
    bool paused_ = false;
    bool started_ = false;
    bool announced_ = false;
    bool finished_ = false;
    bool triggered_ = false;  // the end of the stream was pushed to play
};

}  // namespace wm
