/*
 * A gtest fixture that drives a MyVoice speech control over a FakeSpeechEngine while recording
 * everything it shows. SetUp clears the program settings and installs message box and note
 * handlers that append to `messages` and `notes`. TearDown destroys the control before putting the
 * earlier handlers back. make() builds the control with an engine factory that keeps a raw pointer
 * to the fake, connects the control's signals so each appends a readable line to `events`, and by
 * default runs Initialize. stored and store read and write keys in the SpeechAyar section of the
 * speech settings file, so tests can set up or check persisted choices.
 */
#pragma once

#include "FakeSpeechEngine.h"
#include "TestSupport.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "speech/MyVoice.h"
#include "ui/MessageBoxes.h"

#include <gtest/gtest.h>

#include <QFile>

// A speech control on a fake engine, with messages captured and the
// control's events recorded in order.
class SpeechControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        wmtest::ClearProgramSettings();
        previous_ =
            wm::SetMessageBoxHandler([this](QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons) {
                // Critical boxes are prefixed with "critical: " so tests can tell them apart.
                // Every box answers Ok.
                messages.append((icon == QMessageBox::Critical ? QStringLiteral("critical: ") : QString()) + text);
                return QMessageBox::Ok;
            });
        previousNote_ = wm::SetNoteHandler([this](const QString& text) { notes.append(text); });
        wm::MyVoice::ForgetNoOutputNote();
    }
    void TearDown() override
    {
        // The control is destroyed while this test's capturing handlers are still installed; only
        // after that are the earlier handlers restored.
        voice.reset();
        wm::SetMessageBoxHandler(previous_);
        wm::SetNoteHandler(previousNote_);
    }

    // Creates the control; `configure` adjusts the fake before Initialize.
    wm::MyVoice& make(const std::function<void(FakeSpeechEngine&)>& configure = {}, bool initialize = true)
    {
        voice = std::make_unique<wm::MyVoice>(nullptr, [this, configure] {
            auto engine = std::make_unique<FakeSpeechEngine>();
            // `fake` is set only when the control calls this factory. It points into the engine
            // the control owns, so it is valid only while `voice` lives.
            fake = engine.get();
            if (configure)
                configure(*engine);
            return std::unique_ptr<wm::SpeechEngine>(std::move(engine));
        });
        QObject::connect(voice.get(), &wm::MyVoice::SpokenPos, [this](int pos, int length) {
            events.append(QStringLiteral("SpokenPos %1 %2").arg(pos).arg(length));
        });
        QObject::connect(voice.get(), &wm::MyVoice::Pause, [this](bool) { events.append(QStringLiteral("Pause")); });
        QObject::connect(voice.get(), &wm::MyVoice::Resumee, [this](bool) { events.append(QStringLiteral("Resumee")); });
        QObject::connect(voice.get(), &wm::MyVoice::Stopp,
                         [this](bool on) { events.append(QStringLiteral("Stopp %1").arg(on)); });
        QObject::connect(voice.get(), &wm::MyVoice::WavetoFileDuration,
                         [this](short percent) { events.append(QStringLiteral("Duration %1").arg(percent)); });
        QObject::connect(voice.get(), &wm::MyVoice::WavetoFileComplate,
                         [this] { events.append(QStringLiteral("Complete")); });
        if (initialize) {
            voice->Initialize();
            // Take drops the calls that Initialize made, so each test sees only the calls that
            // follow.
            fake->Take();
        }
        return *voice;
    }

    static QString stored(const char* key)
    {
        // The "<missing>" default lets a test tell a key that was never written from one that
        // holds an empty value.
        return wm::ReadIniFile(wm::SpeechSettingsFilePath(), QStringLiteral("SpeechAyar"), QString::fromLatin1(key),
                               QStringLiteral("<missing>"));
    }
    static void store(const char* key, const QString& value)
    {
        wm::WriteIniFile(wm::SpeechSettingsFilePath(), QStringLiteral("SpeechAyar"), QString::fromLatin1(key), value);
    }

    std::unique_ptr<wm::MyVoice> voice;
    FakeSpeechEngine* fake = nullptr;
    QStringList messages;  // message boxes
    QStringList notes;     // notes that hold nothing up
    QStringList events;

private:
    wm::MessageBoxHandler previous_;
    wm::NoteHandler previousNote_;
};
