#pragma once

#include "platform/espeak/SpeechStream.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>

class QAudioSink;
class QIODevice;

namespace wm {

// Plays one speech stream on an audio device and raises its events when the
// device plays the sample they belong to. Finished comes after the last
// sample has played, or at once after Stop.
class SpeechPlayback : public QObject {
    Q_OBJECT
public:
    SpeechPlayback(const QAudioDevice& device, std::shared_ptr<SpeechStream> stream, bool paused, QObject* parent = nullptr);
    ~SpeechPlayback() override;

    void Pause();
    void Resume();
    // Stops the sound at once; no more events.
    void Stop();
    bool IsFinished() const { return finished_; }
    // Whether the player's timer runs (it does not while paused).
    bool IsTicking() const { return timer_.isActive(); }

signals:
    // The stream's first tick, before any of its events.
    void Started();
    void FirstAudio();
    void Event(const wm::RenderEvent& event);
    void Finished();

private:
    void tick();
    void finish();

    std::shared_ptr<SpeechStream> stream_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* io_ = nullptr;
    QTimer timer_;
    QByteArray pending_;  // read from the stream, not yet taken by the device
    qint64 lastProcessed_ = -1;
    QElapsedTimer stalled_;
    bool paused_ = false;
    bool started_ = false;
    bool announced_ = false;
    bool finished_ = false;
};

}  // namespace wm
