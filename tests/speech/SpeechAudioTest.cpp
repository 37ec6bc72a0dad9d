// Speech through a real sound server: scripts/start-test-audio.sh starts
// PulseAudio with a null sink and exports PULSE_SERVER before the tests.
#include "MonitorRecording.h"
#include "TestSupport.h"
#include "platform/espeak/EspeakEngine.h"
#include "platform/espeak/EspeakVoices.h"
#include "platform/espeak/SpeechRenderer.h"
#include "platform/espeak/SpeechStream.h"
#include "speech/MyVoice.h"
#include "ui/MessageBoxes.h"

#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMediaDevices>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

using namespace wm;

namespace {

// Thirteen words, so every test that plays the whole sentence expects thirteen SpokenPos signals,
// and the last word, "bank", sets the expected final position.
const QString kSentence = QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank.");

// Both checks are needed: the variable shows the test server was started, and the device list
// shows that Qt can actually see an output through it.
bool soundServerReachable()
{
    return !qEnvironmentVariableIsEmpty("PULSE_SERVER") && !QMediaDevices::audioOutputs().isEmpty();
}

// Start times (seconds from the first word) of the words of `text`, as rendered.
std::vector<double> renderedWordTimes(const QString& text)
{
    // Renders offline with default settings and a sample callback that does nothing, keeping only
    // Word events. Each event's sample index divided by kEspeakSampleRate gives seconds: a word at
    // sample 3 × kEspeakSampleRate starts at 3.0 s.
    std::vector<double> times;
    RenderSpeech(
        ParseSpeechMarkup(text, true), RenderSettings{}, nullptr, [](const int16_t*, int, double) {},
        [&](const RenderEvent& e) {
            if (e.type == RenderEvent::Word)
                times.push_back(e.sample / double(kEspeakSampleRate));
        });
    // Walks backwards so that times[0] is rebased last; going forwards would zero it first and
    // leave the rest unchanged. For example {0.3, 0.7, 1.2} becomes {0, 0.4, 0.9}. An empty vector
    // skips the loop.
    for (size_t i = times.size(); i-- > 0;)
        times[i] -= times[0];
    return times;
}

// Speaks through the null sink of the shared sound server. Signal handlers append to events and
// words, time-stamped by clock, and stoppAt stays -1 until a Stopp arrives.
class SpeechAudioTest : public testing::Test {
protected:
    void SetUp() override
    {
        // In CI a missing server is a failure, so the audio tests cannot pass quietly as skipped;
        // elsewhere they are skipped. Either way SetUp returns before voice is created, and
        // TearDown relies on that.
        if (!soundServerReachable()) {
            if (qgetenv("CI") == "true") {
                FAIL() << "No sound server is reachable (PULSE_SERVER=\"" << qgetenv("PULSE_SERVER").toStdString()
                       << "\"): scripts/start-test-audio.sh must start one before the tests.";
            }
            GTEST_SKIP() << "No sound server: source scripts/start-test-audio.sh before ctest to run these.";
        }
        wmtest::ClearProgramSettings();
        // Message boxes are recorded instead of shown, so nothing blocks and tests can require
        // that none appeared; the previous handler is restored in TearDown.
        previous_ = SetMessageBoxHandler([this](QMessageBox::Icon, const QString& text, QMessageBox::StandardButtons) {
            messages.append(text);
            return QMessageBox::Ok;
        });
        voice = std::make_unique<MyVoice>(nullptr, EspeakEngineFactory());
        voice->Initialize();
        // NullSink is the description of the sink the start script loads; speech sent to any other
        // output would make the level measurements meaningless.
        const int nullSink = voice->AudioOutputCB()->findText(QStringLiteral("NullSink"));
        ASSERT_GE(nullSink, 0) << "the test server's null sink is not among the outputs";
        voice->SelectAudioOutput(nullSink);
        // The clock starts before the signals are connected, so every time stamp in words and
        // stoppAt shares an origin with the tests' own clock.elapsed() readings.
        clock.start();
        QObject::connect(voice.get(), &MyVoice::SpokenPos, [this](int pos, int length) {
            words.push_back({pos, length, clock.elapsed() / 1000.0});
            events.append(QStringLiteral("SpokenPos"));
        });
        QObject::connect(voice.get(), &MyVoice::Pause, [this](bool) { events.append(QStringLiteral("Pause")); });
        QObject::connect(voice.get(), &MyVoice::Resumee, [this](bool) { events.append(QStringLiteral("Resumee")); });
        // The bool is written into the event text as 0 or 1, so a stream that finishes shows as
        // "Stopp 1".
        QObject::connect(voice.get(), &MyVoice::Stopp, [this](bool on) {
            events.append(QStringLiteral("Stopp %1").arg(on));
            stoppAt = clock.elapsed() / 1000.0;
        });
    }

    void TearDown() override
    {
        // A skipped test never created voice or installed the handler, so there is nothing to
        // release or restore.
        if (voice) {
            // The engine's audio is released before the voice that owns it is destroyed.
            if (auto* engine = static_cast<EspeakEngine*>(voice->Engine()))
                engine->ReleaseAudio();
            voice.reset();
            SetMessageBoxHandler(previous_);
        }
    }

    // Polls until some Stopp sets stoppAt. Tests that expect a second stream reset stoppAt to -1
    // before waiting again.
    bool waitForStopp(int ms = 15000)
    {
        return wmtest::WaitFor([&] { return stoppAt >= 0; }, std::chrono::milliseconds(ms));
    }

    // One SpokenPos signal: the character position and length in the spoken text, and the seconds
    // since the fixture's clock started.
    struct Heard {
        int pos, length;
        double at;
    };
    std::unique_ptr<MyVoice> voice;
    QStringList messages;
    QStringList events;
    std::vector<Heard> words;
    QElapsedTimer clock;
    double stoppAt = -1;

private:
    MessageBoxHandler previous_;
};

}  // namespace

TEST_F(SpeechAudioTest, SpeechReachesTheDeviceWithWordsInStep)
{
    // The monitor recording spans the whole utterance, and StopAndMeasure returns the level that
    // is compared with -40 below; -40 or lower means no sound reached the sink.
    MonitorRecording monitor;
    const double spokeAt = clock.elapsed() / 1000.0;
    voice->speak(kSentence);
    ASSERT_TRUE(waitForStopp());
    const double level = monitor.StopAndMeasure();
    EXPECT_GT(level, -40) << "no sound reached the sink's monitor";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();

    // 13 is the word count of kSentence, so no word may be dropped or repeated.
    ASSERT_EQ(words.size(), 13u);
    EXPECT_EQ(words.front().pos, 0);
    EXPECT_EQ(words.back().pos, kSentence.indexOf(QStringLiteral("bank")));
    EXPECT_EQ(events.first(), QStringLiteral("Resumee"));
    // The last two events must be the resume signal followed by a Stopp carrying true.
    EXPECT_EQ(events.mid(events.size() - 2), (QStringList{"Resumee", "Stopp 1"}));
    EXPECT_LT(words.front().at - spokeAt, 1.0) << "the first word comes late";

    // Each heard word, measured from the first heard word, must fall within 0.25 s of its offline
    // render time, so the signals keep pace with the audio and do not run ahead of it.
    const std::vector<double> expected = renderedWordTimes(kSentence);
    ASSERT_EQ(expected.size(), words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_NEAR(words[i].at - words.front().at, expected[i], 0.25) << "word " << i;
    }
    // The end comes after the last word has been heard, not before.
    EXPECT_GT(stoppAt - words.back().at, 0.2);
}

TEST_F(SpeechAudioTest, PauseHaltsTheSoundAndResumeContinuesIt)
{
    voice->speak(kSentence);
    // Waits for two words so that the pause lands mid-sentence.
    ASSERT_TRUE(wmtest::WaitFor([&] { return words.size() >= 2; }));
    voice->PauseSpeaking();
    const size_t heard = words.size();
    const double pausedAt = clock.elapsed() / 1000.0;
    wmtest::Pause(std::chrono::milliseconds(1000), "no words may come while paused");
    // One extra word is allowed: a word whose signal was already due when the pause came.
    EXPECT_LE(words.size(), heard + 1) << "words went on while paused";
    EXPECT_TRUE(voice->Paused());
    voice->ResumeSpeaking();
    ASSERT_TRUE(waitForStopp());
    EXPECT_EQ(words.size(), 13u);
    EXPECT_TRUE(events.contains(QStringLiteral("Pause")));
    EXPECT_EQ(events.last(), QStringLiteral("Stopp 1"));
    const double whole = renderedWordTimes(kSentence).back();
    // The one-second pause plus a 0.3 s margin must show in the end time. Likewise the span from
    // the first word to the last must exceed the rendered span by at least 0.7 s.
    EXPECT_GT(stoppAt - pausedAt, 1.0 + 0.3) << "the pause did not hold the sound";
    EXPECT_GT(words.back().at - words.front().at, whole + 0.7);
}

TEST_F(SpeechAudioTest, StopEndsTheSoundAtOnce)
{
    voice->speak(kSentence);
    ASSERT_TRUE(wmtest::WaitFor([&] { return !words.empty(); }));
    // Taken just before the stop; the Stopp must follow within 0.5 s.
    const double stoppedAt = clock.elapsed() / 1000.0;
    voice->StopSpeaking();
    ASSERT_TRUE(waitForStopp(3000));
    EXPECT_LT(stoppAt - stoppedAt, 0.5);
    const size_t heard = words.size();
    // After the stop the count must not grow, and fewer than four of the thirteen words may have
    // been heard.
    wmtest::Pause(std::chrono::milliseconds(500), "no words may come after the stop");
    EXPECT_EQ(words.size(), heard);
    EXPECT_LT(words.size(), 4u);
    EXPECT_FALSE(voice->Speaking());
}

TEST_F(SpeechAudioTest, NewTextReplacesTheSpeechPausedOrNot)
{
    voice->speak(kSentence);
    ASSERT_TRUE(wmtest::WaitFor([&] { return !words.empty(); }));
    // A second speak while the first plays cuts it off, so two Stopp signals come, one for each
    // stream, and stoppAt is reset between them.
    voice->speak(QStringLiteral("Short one."));
    ASSERT_TRUE(waitForStopp());  // the cut stream ends
    stoppAt = -1;
    ASSERT_TRUE(waitForStopp());  // and the new one plays to its end
    // In "Short one." the last word, "one", starts at 6 and has 3 characters.
    EXPECT_EQ(words.back().pos, 6);
    EXPECT_EQ(words.back().length, 3);

    // Paused in the middle: the new text replaces the paused one and is heard.
    words.clear();
    voice->speak(kSentence);
    ASSERT_TRUE(wmtest::WaitFor([&] { return words.size() >= 2; }));
    voice->PauseSpeaking();
    ASSERT_TRUE(voice->Paused());
    words.clear();
    events.clear();
    stoppAt = -1;
    // speak must clear the pause at once, before the old stream's Stopp arrives.
    voice->speak(QStringLiteral("Another text entirely."));
    EXPECT_FALSE(voice->Paused());
    ASSERT_TRUE(waitForStopp(3000));  // the paused stream ends
    stoppAt = -1;
    ASSERT_TRUE(waitForStopp());  // the new one is heard to its end
    std::vector<int> positions;
    for (const Heard& w : words)
        positions.push_back(w.pos);
    // Word starts in "Another text entirely.": "Another" at 0, "text" at 8, "entirely" at 13.
    // Since words was cleared, no word from the paused sentence may appear.
    EXPECT_EQ(positions, (std::vector<int>{0, 8, 13}));
    EXPECT_EQ(events.last(), QStringLiteral("Stopp 1"));
    EXPECT_FALSE(events.contains(QStringLiteral("Pause")));
}

TEST_F(SpeechAudioTest, NothingTicksWhilePausedAndRenderingWaitsForTheSound)
{
    // A hundred repetitions make the text far longer than the render-ahead limits checked below.
    QString text;
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("This sentence is part of a long text. ");
    voice->speak(text);
    ASSERT_TRUE(wmtest::WaitFor([&] { return !words.empty(); }));
    voice->PauseSpeaking();
    auto* engine = static_cast<EspeakEngine*>(voice->Engine());
    // While paused the engine must not poll. The check is repeated after two seconds, so a timer
    // that starts late is also caught.
    EXPECT_FALSE(engine->IsPolling()) << "a timer runs while paused";
    wmtest::Pause(std::chrono::milliseconds(2000), "no timer may start while paused");
    EXPECT_FALSE(engine->IsPolling());
    // About four minutes of speech: only a few seconds of it are rendered.
    EXPECT_LT(engine->PeakRenderedAheadMs(), 10000);
    EXPECT_GT(engine->PeakRenderedAheadMs(), 500);
    voice->ResumeSpeaking();
    // Resuming restarts the polling at once, and more than two further words must then arrive
    // within five seconds.
    EXPECT_TRUE(engine->IsPolling());
    const size_t heard = words.size();
    EXPECT_TRUE(wmtest::WaitFor([&] { return words.size() > heard + 2; }, std::chrono::milliseconds(5000)));
    voice->StopSpeaking();
    EXPECT_TRUE(waitForStopp(3000));
}

TEST_F(SpeechAudioTest, AStopFromOneControlWhileTheOtherRendersReturnsAtOnce)
{
    // The main window's control reads a text that takes many seconds to render whole.
    QString longText;
    for (int i = 0; i < 400; ++i)
        longText += QStringLiteral("Sentence number %1 is read aloud by the first window. ").arg(i);
    voice->speak(longText);
    ASSERT_TRUE(wmtest::WaitFor([&] { return !words.empty(); }));

    // The text-to-speech window's control starts and stops while it plays.
    MyVoice other(nullptr, EspeakEngineFactory());
    // A second voice on the same null sink, so both controls' streams share the device.
    other.Initialize();
    other.SelectAudioOutput(other.AudioOutputCB()->findText(QStringLiteral("NullSink")));
    int otherWords = 0;
    QObject::connect(&other, &MyVoice::SpokenPos, [&](int, int) { ++otherWords; });
    // In each of three rounds, a stop of the second voice must return within a second while the
    // first voice renders, and the first voice must be able to start again afterwards.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        other.speak(kSentence);
        // This local clock shadows the fixture's clock, so the fixture's word time stamps are
        // unaffected.
        QElapsedTimer clock;
        clock.start();
        other.StopSpeaking();
        EXPECT_LT(clock.elapsed(), 1000) << "the stop waited for the other control";
        other.speak(kSentence);
        EXPECT_TRUE(wmtest::WaitFor([&] { return otherWords > 0; }, std::chrono::milliseconds(5000)))
            << "the second control is not heard while the first one speaks";
        clock.restart();
        other.StopSpeaking();
        // Both voices are stopped one after the other, and the pair must still return within one
        // second.
        voice->StopSpeaking();
        EXPECT_LT(clock.elapsed(), 1000);
        otherWords = 0;
        voice->speak(longText);
        // Waits for more than one word of the restarted long text, then clears words for the next
        // round.
        ASSERT_TRUE(wmtest::WaitFor([&] { return words.size() > 1; }));
        words.clear();
    }
    // The local voice's audio is released here because TearDown handles only the fixture's voice.
    static_cast<EspeakEngine*>(other.Engine())->ReleaseAudio();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

TEST(NoAudioOutputTest, StartsWithoutABoxAndSpeakTellsOnce)
{
    // Runs only where no output is visible. With WORDMERE_EXPECT_NO_AUDIO set, a visible output is
    // a failure instead of a skip.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        if (qEnvironmentVariableIsSet("WORDMERE_EXPECT_NO_AUDIO")) {
            FAIL() << "an audio output is visible without a sound server (autospawn or another backend?)";
        }
        GTEST_SKIP() << "a sound server is reachable; this case runs as speech_no_audio_test";
    }
    // Boxes and notes are collected separately, because the missing output must be reported as a
    // note and never as a box.
    QStringList messages;
    QStringList notes;
    const MessageBoxHandler previous =
        SetMessageBoxHandler([&](QMessageBox::Icon, const QString& text, QMessageBox::StandardButtons) {
            messages.append(text);
            return QMessageBox::Ok;
        });
    const NoteHandler previousNote = SetNoteHandler([&](const QString& text) { notes.append(text); });
    // Clears the remembered note, so this test sees it whatever earlier tests in the process did.
    MyVoice::ForgetNoOutputNote();
    {
        MyVoice voice(nullptr, EspeakEngineFactory());
        voice.Initialize();
        EXPECT_EQ(voice.AudioOutputCB()->itemText(0), QStringLiteral("No audio ouput object available"));
        EXPECT_FALSE(voice.AudioOutputCB()->isEnabled());
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        // Two speak requests must give exactly one note, so the report is made once and not for
        // every request.
        voice.speak(QStringLiteral("hello"));
        voice.speak(QStringLiteral("hello again"));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        EXPECT_EQ(notes, QStringList{QStringLiteral("There is no available audio output!")});

        // The wave export still works.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.wav"));
        bool complete = false;
        QObject::connect(&voice, &MyVoice::WavetoFileComplate, [&] { complete = true; });
        // The wave export needs no device: the completion signal must arrive, and the file must be
        // larger than 10000 bytes.
        voice.Speak2WaveFile(path, QStringLiteral("Written without a sound card."), false);
        ASSERT_TRUE(wmtest::WaitFor([&] { return complete; }));
        EXPECT_TRUE(voice.LastExportWritten());
        EXPECT_GT(QFileInfo(path).size(), 10000);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    }
    // The handlers are restored only after the voice's block closes, so a box or note raised while
    // the voice is destroyed is still collected.
    SetMessageBoxHandler(previous);
    SetNoteHandler(previousNote);
}
