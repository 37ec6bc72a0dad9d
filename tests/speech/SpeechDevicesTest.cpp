// Audio outputs on a sound server with three null sinks, the second the
// default, started by this program for itself: the order of the list, where
// speech goes, and sinks that go away and come back.
#include "MonitorRecording.h"
#include "TestSupport.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "platform/espeak/EspeakEngine.h"
#include "speech/MyVoice.h"
#include "ui/MessageBoxes.h"

#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

using namespace wm;
using namespace std::chrono_literals;

namespace {

// A PulseAudio server of this test program's own, with null sinks "wmfirst"
// (FirstSink), "wmsecond" (SecondSink, the default) and "wmthird"
// (AnotherSink), loaded in that order. It is started before any test, so
// before the program's first look at the audio devices, and PULSE_SERVER
// points the program at it. It keeps its runtime, state and config folders
// to itself, like scripts/start-test-audio.sh.
class SinkServer : public testing::Environment {
public:
    // Writes a server script and a client config into the temporary folder and starts pulseaudio
    // on them. Once the server's socket exists, it points this process at it through PULSE_SERVER
    // and PULSE_CLIENTCONFIG.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const QString socket = dir_.filePath(QStringLiteral("native"));
        QFile config(dir_.filePath(QStringLiteral("test.pa")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        // The script loads a Unix-socket protocol with anonymous access and three null sinks, then
        // makes wmsecond the default. The sinks' descriptions are the names the output list shows.
        config.write(QStringLiteral("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n"
                                    "load-module module-null-sink sink_name=wmfirst norewinds=1 "
                                    "sink_properties=device.description=FirstSink\n"
                                    "load-module module-null-sink sink_name=wmsecond norewinds=1 "
                                    "sink_properties=device.description=SecondSink\n"
                                    "load-module module-null-sink sink_name=wmthird norewinds=1 "
                                    "sink_properties=device.description=AnotherSink\n"
                                    "set-default-sink wmsecond\n")
                         .arg(socket)
                         .toUtf8());
        config.close();
        QFile client(dir_.filePath(QStringLiteral("client.conf")));
        ASSERT_TRUE(client.open(QIODevice::WriteOnly));
        // With autospawn off, clients never start a server of their own when this one is gone.
        client.write("autospawn = no\n");
        client.close();
        for (const char* sub : {"runtime", "home"}) {
            ASSERT_TRUE(QDir(dir_.path()).mkpath(QString::fromLatin1(sub)));
        }
        // The runtime folder is limited to its owner.
        QFile::setPermissions(dir_.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The server gets private HOME, runtime and config folders, and neither PULSE_SERVER nor
        // the session bus address, so it stays apart from any other session's server.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("home/.config")));
        env.remove(QStringLiteral("PULSE_SERVER"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        server_.setProcessEnvironment(env);
        server_.setStandardOutputFile(QProcess::nullDevice());
        server_.setStandardErrorFile(QProcess::nullDevice());
        // -n skips the default script, so only test.pa is loaded. The server never exits when
        // idle, and it logs to a file that is shown if the start fails.
        server_.start(QStringLiteral("pulseaudio"), {"--daemonize=no", "-n", "-F", dir_.filePath(QStringLiteral("test.pa")),
                                                     "--exit-idle-time=-1", "--use-pid-file=no", "--disallow-exit=yes",
                                                     "--log-target=file:" + dir_.filePath(QStringLiteral("server.log"))});
        ASSERT_TRUE(server_.waitForStarted()) << "pulseaudio is not installed";
        // Waits up to 100 × 100 ms = 10 s for the socket, and stops early if the process exits.
        for (int i = 0; i < 100 && !QFile::exists(socket) && server_.state() == QProcess::Running; ++i) {
            server_.waitForFinished(100);
        }
        QFile log(dir_.filePath(QStringLiteral("server.log")));
        log.open(QIODevice::ReadOnly);
        ASSERT_TRUE(QFile::exists(socket)) << "the sound server did not start: " << log.readAll().toStdString();
        // Set only after the socket exists, so a failed start leaves this process's environment as
        // it was.
        qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
        qputenv("PULSE_CLIENTCONFIG", dir_.filePath(QStringLiteral("client.conf")).toUtf8());
    }
    void TearDown() override
    {
        // The server was started with --disallow-exit, so it is killed.
        server_.kill();
        server_.waitForFinished(5000);
    }

private:
    QTemporaryDir dir_;
    QProcess server_;
};

// Registered during static initialisation, so gtest starts the server before any test runs; gtest
// takes ownership of the environment.
const testing::Environment* const kSinkServer = testing::AddGlobalTestEnvironment(new SinkServer);

const QString kSentence = QStringLiteral("The quick brown fox jumps over the lazy dog.");

// Runs pactl against the server PULSE_SERVER names and returns its standard output, waiting at
// most ten seconds. If pactl fails, whatever it printed is returned, which can be nothing.
QString pactl(const QStringList& arguments)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), arguments);
    pactl.waitForFinished(10000);
    return QString::fromUtf8(pactl.readAllStandardOutput());
}

// A plain substring check on the short sink list. The three sink names do not contain one another,
// so each name matches only its own sink.
bool sinkLoaded(const char* name)
{
    return pactl({"list", "short", "sinks"}).contains(QString::fromLatin1(name));
}

// Reads a key from the SpeechAyar section of the speech settings. "<missing>" tells an absent key
// apart from an empty one.
QString stored(const char* key)
{
    return ReadIniFile(SpeechSettingsFilePath(), QStringLiteral("SpeechAyar"), QString::fromLatin1(key),
                       QStringLiteral("<missing>"));
}

// Works against the shared server. Boxes and notes are collected, and stopps counts Stopp signals
// so that speakAndListen can tell when an utterance has ended.
class SpeechDevicesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Fails early with a clear message if the global environment did not start the server.
        ASSERT_TRUE(sinkLoaded("wmsecond")) << "the test's own sound server is not running";
        wmtest::ClearProgramSettings();
        previous_ = SetMessageBoxHandler([this](QMessageBox::Icon, const QString& text, QMessageBox::StandardButtons) {
            messages.append(text);
            return QMessageBox::Ok;
        });
        previousNote_ = SetNoteHandler([this](const QString& text) { notes.append(text); });
        voice = std::make_unique<MyVoice>(nullptr, EspeakEngineFactory());
        voice->Initialize();
        QObject::connect(voice.get(), &MyVoice::Stopp, [this](bool) { ++stopps; });
    }
    void TearDown() override
    {
        if (voice) {
            static_cast<EspeakEngine*>(voice->Engine())->ReleaseAudio();
            voice.reset();
        }
        SetMessageBoxHandler(previous_);
        SetNoteHandler(previousNote_);
        // The server is this program's own, but leave it as it was found.
        if (!sinkLoaded("wmfirst")) {
            pactl({"load-module", "module-null-sink", "sink_name=wmfirst", "norewinds=1",
                   "sink_properties=device.description=FirstSink"});
        }
        pactl({"set-default-sink", "wmsecond"});
    }

    QStringList listed() const
    {
        QStringList items;
        for (int i = 0; i < voice->AudioOutputCB()->count(); ++i)
            items << voice->AudioOutputCB()->itemText(i);
        return items;
    }
    // Speaks the sentence to its end; the levels heard on the two monitors.
    std::pair<double, double> speakAndListen(const char* sinkA, const char* sinkB)
    {
        // Both monitors start recording before the speech, so the returned pair holds the levels
        // of sinkA, then sinkB, over the whole utterance.
        MonitorRecording a(QString::fromLatin1(sinkA) + QStringLiteral(".monitor"));
        MonitorRecording b(QString::fromLatin1(sinkB) + QStringLiteral(".monitor"));
        const int before = stopps;
        voice->speak(kSentence);
        // EXPECT rather than ASSERT, so both recordings are still stopped and measured after a
        // timeout.
        EXPECT_TRUE(wmtest::WaitFor([&] { return stopps > before; }, 15s));
        return {a.StopAndMeasure(), b.StopAndMeasure()};
    }

    std::unique_ptr<MyVoice> voice;
    QStringList messages;
    QStringList notes;
    int stopps = 0;

private:
    MessageBoxHandler previous_;
    NoteHandler previousNote_;
};

}  // namespace

TEST_F(SpeechDevicesTest, TheListStartsWithTheDefaultAndSpeechReachesIt)
{
    // The default first, then the others by description (not by load order).
    EXPECT_EQ(listed(), (QStringList{"SecondSink", "AnotherSink", "FirstSink"}));
    // Index 0, the default sink, is selected and stored as "0" under Audio_.
    EXPECT_EQ(voice->AudioOutputCB()->currentIndex(), 0);
    EXPECT_EQ(stored("Audio_"), QStringLiteral("0"));
    const auto [second, first] = speakAndListen("wmsecond", "wmfirst");
    EXPECT_GT(second, -40) << "no sound on the default sink";
    // A level above -40 counts as sound, and one below -80 as silence.
    EXPECT_LT(first, -80) << "sound on a sink that was not chosen";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

TEST_F(SpeechDevicesTest, RemovingTheChosenSinkFallsBackToTheDefaultWithoutABox)
{
    // Choosing FirstSink stores a device under AudioDevice_, which is used below to check that the
    // choice survives the sink's removal.
    voice->SelectAudioOutput(voice->AudioOutputCB()->findText(QStringLiteral("FirstSink")));
    const QString chosen = stored("AudioDevice_");
    EXPECT_FALSE(chosen.isEmpty());
    {
        const auto [first, second] = speakAndListen("wmfirst", "wmsecond");
        EXPECT_GT(first, -40) << "the chosen sink is not heard";
        EXPECT_LT(second, -80);
    }

    // Find the module behind the sink and unload it, as when a headset is unplugged.
    QString module;
    // Each line of pactl's short module list is tab-separated, with the module index first. The
    // line whose arguments name wmfirst gives the module to unload.
    for (const QString& line : pactl({"list", "short", "modules"}).split(u'\n')) {
        if (line.contains(QStringLiteral("sink_name=wmfirst")))
            module = line.section(u'\t', 0, 0);
    }
    ASSERT_FALSE(module.isEmpty());
    pactl({"unload-module", module});
    // Waits until Qt sees the removal, with two outputs left.
    ASSERT_TRUE(wmtest::WaitFor([] { return QMediaDevices::audioOutputs().size() == 2; }, 10s));
    // The next speech request goes to the default, and the list shows what is there.
    {
        const auto [second, third] = speakAndListen("wmsecond", "wmthird");
        EXPECT_GT(second, -40) << "no sound on the default sink after the fall-back";
        EXPECT_LT(third, -80);
    }
    // The list is rebuilt from the remaining outputs and selects the default, and the engine
    // already plays on SecondSink.
    EXPECT_EQ(listed(), (QStringList{"SecondSink", "AnotherSink"}));
    EXPECT_EQ(voice->AudioOutputCB()->currentIndex(), 0);
    EXPECT_EQ(static_cast<EspeakEngine*>(voice->Engine())->Device().description, QStringLiteral("SecondSink"));
    EXPECT_EQ(stored("AudioDevice_"), chosen) << "the choice is kept for when the sink comes back";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_TRUE(notes.isEmpty()) << notes.join(u'|').toStdString();

    // The sink comes back: speech follows the choice again.
    pactl({"load-module", "module-null-sink", "sink_name=wmfirst", "norewinds=1",
           "sink_properties=device.description=FirstSink"});
    // Three outputs again once the reloaded sink is visible. The stored choice then takes speech
    // back to FirstSink, and the list selects it.
    ASSERT_TRUE(wmtest::WaitFor([] { return QMediaDevices::audioOutputs().size() == 3; }, 10s));
    {
        const auto [first, second] = speakAndListen("wmfirst", "wmsecond");
        EXPECT_GT(first, -40) << "speech did not follow the chosen sink back";
        EXPECT_LT(second, -80);
    }
    EXPECT_EQ(voice->AudioOutputCB()->currentText(), QStringLiteral("FirstSink"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}
