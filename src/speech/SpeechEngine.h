#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace wm {

// Flags of a speech request.
constexpr int kSpeakAsync = 1;             // return at once
constexpr int kSpeakPurgeBeforeSpeak = 2;  // first discard whatever is spoken or queued
constexpr int kSpeakIsXml = 8;             // read the text as markup
constexpr int kSpeakIsNotXml = 16;         // plain text; with neither flag, markup when it starts with "<"
constexpr int kPriorityOver = 2;           // not held back by other voices

// What the speech control needs from a text-to-speech engine. Voices and
// audio outputs are tokens numbered by their place in the lists, which keep
// their order from call to call. A failing call throws SpeechError. Events
// are delivered on the thread that owns the engine, never inside one of its
// calls.
class SpeechEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SpeechEngine() override = default;

    virtual QStringList GetVoices() = 0;        // token descriptions
    virtual QStringList GetAudioOutputs() = 0;  // token descriptions
    // Identities of the output tokens, in the same order: an identity names
    // one device for as long as it exists, whatever its place in the list.
    virtual QStringList GetAudioOutputIds() { return GetAudioOutputs(); }
    // Looks at the system's outputs again and raises AudioOutputsChanged when
    // they differ from the last look (for systems that do not announce it).
    virtual void RefreshAudioOutputs() {}
    virtual void SetVoice(int token) = 0;
    // The voice token that speaks a language ("tr", "en"), or -1 when no
    // installed voice does.
    virtual int VoiceForLanguage(const QString& language)
    {
        Q_UNUSED(language);
        return -1;
    }
    // Later speech goes to this output, with a fresh output stream in the
    // current format.
    virtual void SetAudioOutput(int token) = 0;
    // The output stream's format (engine number 4..39); the stream keeps it.
    virtual int OutputFormat() const = 0;
    virtual void SetOutputFormat(int formatNumber) = 0;
    virtual int Rate() const = 0;  // -10..10
    virtual void SetRate(int rate) = 0;
    virtual int Volume() const = 0;  // 0..100
    virtual void SetVolume(int volume) = 0;
    virtual void SetPriority(int priority) = 0;

    // Speaks `text` with the kSpeak* flags. A null text with
    // kSpeakPurgeBeforeSpeak only discards. Without kSpeakAsync the call
    // returns when the text has been rendered (used with a wave file).
    virtual void Speak(const QString& text, int flags) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;

    // Directs later speech into a new wave file in this format; the file is
    // created, or emptied when it exists.
    virtual void OpenWaveFile(const QString& path, int formatNumber) = 0;
    // Completes and closes the wave file. Speech has no output until the
    // next SetAudioOutput.
    virtual void CloseWaveFile() = 0;

signals:
    void StartStream();
    void EndStream();
    // A word starts: UTF-16 position and length in the text given to Speak.
    void Word(int pos, int length);
    // Markup switched the voice; the new voice's description.
    void VoiceChange(const QString& description);
    // Audio outputs came or went, or another one became the default.
    void AudioOutputsChanged();
    // The output stopped working in the middle of speech (the sound server
    // went away): the speech has ended, EndStream came first.
    void AudioFailed(const QString& description);
};

// Creates an engine; throws SpeechError when none can be created.
using SpeechEngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

}  // namespace wm
