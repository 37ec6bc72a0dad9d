#pragma once

#include "SpeechEngine.h"
#include "SpeechError.h"

#include <QFile>
#include <QStringList>

// A speech engine that records what it is asked to speak; a wave file gets
// the text of every line rendered into it. Tests raise the engine's events
// themselves (StartStream, Word, EndStream).
class FakeEngine : public wm::SpeechEngine {
public:
    QStringList spoken;  // "flags|text" of every Speak call
    QStringList calls;   // Pause, Resume, OpenWaveFile, CloseWaveFile
    bool failOpen = false;   // OpenWaveFile throws
    bool failClose = false;  // CloseWaveFile throws, as when the file could not be completed

    QStringList GetVoices() override { return {QStringLiteral("English")}; }
    QStringList GetAudioOutputs() override { return {QStringLiteral("Speakers")}; }
    void SetVoice(int) override {}
    void SetAudioOutput(int) override {}
    int OutputFormat() const override { return format_; }
    void SetOutputFormat(int number) override { format_ = number; }
    int Rate() const override { return 0; }
    void SetRate(int) override {}
    int Volume() const override { return 100; }
    void SetVolume(int) override {}
    void SetPriority(int) override {}
    void Speak(const QString& text, int flags) override
    {
        spoken << QString::number(flags) + u'|' + (text.isNull() ? QStringLiteral("<null>") : text);
        if (file_.isOpen())
            file_.write(text.toUtf8() + '\n');
    }
    void Pause() override { calls << QStringLiteral("Pause"); }
    void Resume() override { calls << QStringLiteral("Resume"); }
    void OpenWaveFile(const QString& path, int) override
    {
        calls << QStringLiteral("OpenWaveFile");
        if (failOpen)
            throw wm::SpeechError{QStringLiteral("cannot create the file")};
        file_.setFileName(path);
        file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    void CloseWaveFile() override
    {
        calls << QStringLiteral("CloseWaveFile");
        file_.close();
        if (failClose)
            throw wm::SpeechError{QStringLiteral("the file could not be completed")};
    }

private:
    int format_ = 22;
    QFile file_;
};
