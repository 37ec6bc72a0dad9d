#pragma once

#include "platform/espeak/PulseServer.h"
#include "platform/espeak/SpeechRenderer.h"
#include "platform/espeak/WaveFileWriter.h"
#include "speech/SaftFormats.h"
#include "speech/SpeechEngine.h"

#include <QList>

#include <memory>
#include <thread>

namespace wm {

class SpeechPlayback;
class SpeechStream;

// The speech engine on espeak-ng (voices and synthesis) and the sound server
// (audio outputs, listed with the system's default first, then the others by
// description, so that the first one is the default on every machine).
// Speech for a device is rendered piece by piece in a worker thread, a little
// ahead of the sound, and played from the user-interface thread; speech into
// a wave file is rendered in the calling thread.
class EspeakEngine : public SpeechEngine {
    Q_OBJECT
public:
    EspeakEngine();  // throws SpeechError when espeak-ng cannot start
    ~EspeakEngine() override;

    QStringList GetVoices() override;
    QStringList GetAudioOutputs() override;
    QStringList GetAudioOutputIds() override;
    void RefreshAudioOutputs() override;
    void SetVoice(int token) override;
    int VoiceForLanguage(const QString& language) override;
    void SetAudioOutput(int token) override;
    int OutputFormat() const override { return format_.number; }
    void SetOutputFormat(int formatNumber) override;
    int Rate() const override { return rate_; }
    void SetRate(int rate) override;
    int Volume() const override { return volume_; }
    void SetVolume(int volume) override;
    void SetPriority(int priority) override { priority_ = priority; }
    void Speak(const QString& text, int flags) override;
    void Pause() override;
    void Resume() override;
    void OpenWaveFile(const QString& path, int formatNumber) override;
    void CloseWaveFile() override;

    int Voice() const { return voice_; }
    // Ends any speech and lets go of the audio device.
    void ReleaseAudio();
    // The device later speech goes to (empty when there is none).
    AudioOutput Device() const { return hasDevice_ ? device_ : AudioOutput(); }
    // Whether the player polls the device (it does not while paused).
    bool IsPolling() const;
    // The most speech that has waited in the current stream, in milliseconds
    // of sound (0 without a stream).
    int PeakRenderedAheadMs() const;

signals:
    // The first sound of a speech request was handed to the device.
    void AudioStarted();

private:
    void purge();
    void speakToFile(const QList<struct SpeechSegment>& segments);
    void playbackEvent(const RenderEvent& event);
    void queue(std::function<void()> emitter);
    void outputsChanged();
    RenderSettings settings() const;

    int voice_ = 0;
    int rate_ = 0;
    int volume_ = 100;
    int priority_ = 0;
    SaftFormat format_;
    bool hasDevice_ = false;
    AudioOutput device_;
    bool paused_ = false;

    std::shared_ptr<SpeechStream> stream_;
    std::thread worker_;
    std::unique_ptr<SpeechPlayback> playback_;
    bool streamOpen_ = false;  // StartStream raised, EndStream not yet
    WaveFileWriter wave_;
    PulseServer* server_ = nullptr;
    QStringList knownOutputs_;  // identities and descriptions at the last look
};

// Creates the espeak engine for MyVoice.
SpeechEngineFactory EspeakEngineFactory();

}  // namespace wm
