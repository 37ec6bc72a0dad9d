#pragma once

#include "speech/SpeechEngine.h"
#include "speech/SpeechError.h"

#include <QFile>
#include <QSet>
#include <QStringList>

#include <functional>

// A speech engine that records every call; a call named in `failing` throws.
// With `writesWaveFile`, OpenWaveFile creates the file and every Speak call
// while it is open writes its text into it as a line. Tests raise the engine's
// events themselves (StartStream, Word, EndStream).
class FakeSpeechEngine : public wm::SpeechEngine {
public:
    QStringList voices{QStringLiteral("English (Great Britain)"), QStringLiteral("Turkish"), QStringLiteral("German")};
    // The language of each voice ("en-gb" style); a voice without one speaks none.
    QStringList voiceLanguages{QStringLiteral("en-gb"), QStringLiteral("tr"), QStringLiteral("de")};
    QStringList outputs{QStringLiteral("Speakers"), QStringLiteral("Headphones")};
    QStringList outputIds{QStringLiteral("speakers-id"), QStringLiteral("headphones-id")};
    QSet<QString> failing;
    bool writesWaveFile = false;
    QStringList calls;   // every call with its arguments, e.g. "SetVoice 1", "Pause"
    QStringList spoken;  // "flags|text" of every Speak call ("<null>" for a null text)
    int voice = -1;
    int output = -1;
    int format = 22;
    int rate = 0;
    int volume = 100;
    int priority = 0;

    QStringList GetVoices() override { return call("GetVoices"), voices; }
    QStringList GetAudioOutputs() override { return call("GetAudioOutputs"), outputs; }
    QStringList GetAudioOutputIds() override { return outputIds; }
    // Each look at the system's outputs; `onRefresh` plays the system.
    int refreshes = 0;
    std::function<void()> onRefresh;
    void RefreshAudioOutputs() override
    {
        ++refreshes;
        if (onRefresh)
            onRefresh();
    }
    // The system's outputs become these (description, identity) pairs.
    void ChangeOutputs(const QList<QPair<QString, QString>>& devices)
    {
        outputs.clear();
        outputIds.clear();
        for (const auto& device : devices) {
            outputs << device.first;
            outputIds << device.second;
        }
        emit AudioOutputsChanged();
    }
    void SetVoice(int token) override
    {
        call(QStringLiteral("SetVoice %1").arg(token), "SetVoice");
        if (token < 0 || token >= voices.size())
            throw wm::SpeechError{QStringLiteral("no such voice")};
        voice = token;
    }
    // The first voice of the language, or of its main language ("en" takes "en-gb").
    int VoiceForLanguage(const QString& language) override
    {
        for (int i = 0; i < voices.size() && i < voiceLanguages.size(); ++i)
            if (voiceLanguages[i] == language || voiceLanguages[i].section(u'-', 0, 0) == language)
                return i;
        return -1;
    }
    void SetAudioOutput(int token) override
    {
        call(QStringLiteral("SetAudioOutput %1").arg(token), "SetAudioOutput");
        if (token < 0 || token >= outputs.size())
            throw wm::SpeechError{QStringLiteral("no such output")};
        output = token;
    }
    int OutputFormat() const override { return format; }
    void SetOutputFormat(int number) override
    {
        call(QStringLiteral("SetOutputFormat %1").arg(number), "SetOutputFormat");
        format = number;
    }
    int Rate() const override { return rate; }
    void SetRate(int value) override { call(QStringLiteral("SetRate %1").arg(value), "SetRate"), rate = value; }
    int Volume() const override { return volume; }
    void SetVolume(int value) override { call(QStringLiteral("SetVolume %1").arg(value), "SetVolume"), volume = value; }
    void SetPriority(int value) override
    {
        call(QStringLiteral("SetPriority %1").arg(value), "SetPriority"), priority = value;
    }
    void Speak(const QString& text, int flags) override
    {
        call(QStringLiteral("Speak %1 [%2]").arg(flags).arg(text.isNull() ? QStringLiteral("null") : text), "Speak");
        spoken << QString::number(flags) + u'|' + (text.isNull() ? QStringLiteral("<null>") : text);
        if (file_.isOpen())
            file_.write(text.toUtf8() + '\n');
    }
    void Pause() override { call("Pause"); }
    void Resume() override { call("Resume"); }
    void OpenWaveFile(const QString& path, int number) override
    {
        call(QStringLiteral("OpenWaveFile %1 %2").arg(path).arg(number), "OpenWaveFile");
        if (!writesWaveFile)
            return;
        file_.setFileName(path);
        file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    // A failing close still ends the file, as when it could not be completed.
    void CloseWaveFile() override
    {
        file_.close();
        call("CloseWaveFile");
    }

    // Calls recorded since the last Take.
    QStringList Take()
    {
        QStringList taken = calls;
        calls.clear();
        return taken;
    }
    // The recorded calls of these names, without their arguments, in order.
    QStringList CallsNamed(const QStringList& names) const
    {
        QStringList named;
        for (const QString& entry : calls) {
            const QString name = entry.section(u' ', 0, 0);
            if (names.contains(name))
                named << name;
        }
        return named;
    }

private:
    void call(const QString& entry, const char* name)
    {
        calls.append(entry);
        if (failing.contains(QString::fromLatin1(name))) {
            throw wm::SpeechError{QString::fromLatin1(name) + QStringLiteral(" failed")};
        }
    }
    void call(const char* name) { call(QString::fromLatin1(name), name); }

    QFile file_;
};
