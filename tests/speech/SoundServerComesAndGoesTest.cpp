// Speech follows the sound server: a server that starts after the program
// (as when the program starts at login before it) is used without a restart,
// and a server that goes away in the middle of speech ends that speech as a
// stop does, with one note. The test runs a PulseAudio server of its own.
#include "MonitorRecording.h"
#include "PrivateSoundServer.h"
#include "TestSupport.h"
#include "platform/espeak/EspeakEngine.h"
#include "speech/MyVoice.h"
#include "ui/MessageBoxes.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

using namespace wm;
using namespace std::chrono_literals;

namespace {

const QString kSentence = QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank.");
const QString kNoOutput = QStringLiteral("There is no available audio output!");

// A speech control with its events recorded in order.
struct Control {
    Control()
    {
        QObject::connect(&voice, &MyVoice::SpokenPos, [this](int, int) { ++words; });
        QObject::connect(&voice, &MyVoice::Pause, [this](bool) { events << QStringLiteral("Pause"); });
        QObject::connect(&voice, &MyVoice::Resumee, [this](bool) { events << QStringLiteral("Resumee"); });
        QObject::connect(&voice, &MyVoice::Stopp, [this](bool on) {
            events << QStringLiteral("Stopp %1").arg(on);
            ++stopps;
        });
    }
    ~Control()
    {
        if (auto* engine = static_cast<EspeakEngine*>(voice.Engine()))
            engine->ReleaseAudio();
    }
    bool ListEnabled() const
    {
        return voice.AudioOutputCB()->isEnabled() && voice.AudioOutputCB()->currentText() == QLatin1String("NullSink");
    }
    // Speaks the sentence to its end; the level heard on the sink's monitor.
    double SpeakAndListen()
    {
        MonitorRecording monitor;
        const int before = stopps;
        voice.speak(kSentence);
        EXPECT_TRUE(wmtest::WaitFor([&] { return stopps > before; }, 15s)) << "the speech did not end";
        return monitor.StopAndMeasure();
    }

    MyVoice voice{nullptr, EspeakEngineFactory()};
    QStringList events;
    int words = 0;
    int stopps = 0;
};

class SoundServerComesAndGoesTest : public testing::Test {
protected:
    void SetUp() override
    {
        wmtest::ClearProgramSettings();
        server.Aim();
        previous_ = SetMessageBoxHandler([this](QMessageBox::Icon, const QString& text, QMessageBox::StandardButtons) {
            messages << text;
            return QMessageBox::Ok;
        });
        previousNote_ = SetNoteHandler([this](const QString& text) { notes << text; });
        MyVoice::ForgetNoOutputNote();
    }
    void TearDown() override
    {
        SetMessageBoxHandler(previous_);
        SetNoteHandler(previousNote_);
    }

    PrivateSoundServer server;
    QStringList messages;
    QStringList notes;

private:
    MessageBoxHandler previous_;
    NoteHandler previousNote_;
};

}  // namespace

TEST_F(SoundServerComesAndGoesTest, AServerThatStartsLaterIsUsedWithoutARestart)
{
    // Two controls start with no server: one shows its panel (the text-to-
    // speech window's), the other does not (the main window's).
    Control shown;
    Control hidden;
    shown.voice.resize(300, 100);
    shown.voice.show();
    shown.voice.Initialize();
    hidden.voice.Initialize();
    for (Control* c : {&shown, &hidden}) {
        EXPECT_FALSE(c->voice.HasAudioOutput());
        EXPECT_FALSE(c->voice.AudioOutputCB()->isEnabled());
    }
    EXPECT_TRUE(shown.voice.IsWatchingForOutput());
    EXPECT_FALSE(hidden.voice.IsWatchingForOutput());
    hidden.voice.speak(QStringLiteral("Nothing to hear."));
    EXPECT_EQ(notes, QStringList{kNoOutput});

    ASSERT_TRUE(server.Start()) << "the sound server did not start: " << server.Log().toStdString();
    // The shown panel finds the output by itself and stops looking.
    EXPECT_TRUE(
        wmtest::WaitFor([&] { return shown.ListEnabled(); }, 3 * std::chrono::milliseconds(MyVoice::kOutputWatchMs)));
    EXPECT_FALSE(shown.voice.IsWatchingForOutput());
    EXPECT_FALSE(hidden.voice.AudioOutputCB()->isEnabled()) << "nothing looked for the hidden control";

    // The hidden one finds it at its next speech request, which is heard.
    EXPECT_GT(hidden.SpeakAndListen(), -40) << "no sound reached the sink after the server came";
    EXPECT_TRUE(hidden.ListEnabled());
    EXPECT_EQ(hidden.words, 13);
    EXPECT_EQ(hidden.events.last(), QStringLiteral("Stopp 1"));
    EXPECT_GT(shown.SpeakAndListen(), -40);
    EXPECT_EQ(notes, QStringList{kNoOutput});
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

TEST_F(SoundServerComesAndGoesTest, AServerThatGoesAwayMidSpeechEndsItAsAStopAndSaysSoOnce)
{
    ASSERT_TRUE(server.Start()) << "the sound server did not start: " << server.Log().toStdString();
    Control c;
    c.voice.resize(300, 100);
    c.voice.show();
    c.voice.Initialize();
    ASSERT_TRUE(c.ListEnabled());

    QString longText;
    for (int i = 0; i < 20; ++i)
        longText += kSentence + u' ';
    c.voice.speak(longText);
    ASSERT_TRUE(wmtest::WaitFor([&] { return c.words >= 3; })) << "the speech did not start";
    c.events.clear();
    server.Kill();

    // As after a stop: the stream ends, the buttons show "not speaking".
    ASSERT_TRUE(wmtest::WaitFor([&] { return c.stopps == 1; }, 5s)) << "the speech did not end";
    EXPECT_EQ(c.events, (QStringList{"Resumee", "Stopp 1"}));
    EXPECT_FALSE(c.voice.Speaking());
    EXPECT_FALSE(c.voice.StopBtn()->isEnabled());
    EXPECT_FALSE(c.voice.PauseBtn()->isEnabled());
    ASSERT_EQ(notes.size(), 1) << notes.join(u'|').toStdString();
    EXPECT_TRUE(notes.first().startsWith(QStringLiteral("Speak Error: "))) << notes.first().toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    // The list shows there is no output now, and the panel looks for one.
    EXPECT_TRUE(wmtest::WaitFor([&] { return !c.voice.HasAudioOutput(); }, 5s));
    EXPECT_FALSE(c.voice.AudioOutputCB()->isEnabled());
    EXPECT_TRUE(c.voice.IsWatchingForOutput());
    const int heard = c.words;
    wmtest::Pause(500ms, "no word may come after the end");
    EXPECT_EQ(c.words, heard);
    // Asking again while the server is away tells nothing new.
    c.voice.speak(kSentence);
    EXPECT_EQ(notes.size(), 1) << notes.join(u'|').toStdString();

    // The server comes back (restarted): speech is heard again.
    ASSERT_TRUE(server.Start()) << "the sound server did not start again: " << server.Log().toStdString();
    EXPECT_TRUE(wmtest::WaitFor([&] { return c.ListEnabled(); }, 3 * std::chrono::milliseconds(MyVoice::kOutputWatchMs)));
    EXPECT_GT(c.SpeakAndListen(), -40) << "no sound after the server came back";
    EXPECT_EQ(notes.size(), 1) << notes.join(u'|').toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}
