// The wave export of the speech control on the real engine.
#include "TestSupport.h"
#include "WaveFileCheck.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "platform/espeak/EspeakEngine.h"
#include "platform/espeak/EspeakVoices.h"
#include "speech/MyVoice.h"
#include "ui/MessageBoxes.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace wm;

namespace {

// Runs MyVoice's wave export on the real espeak engine, with stored settings cleared before each
// test and message boxes captured.
class EspeakWaveExportTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Clears the stored settings, so each test starts from the control's defaults unless it
        // writes its own.
        wmtest::ClearProgramSettings();
        // Without a sound server the output selection reports an error; no box may block.
        previous_ = SetMessageBoxHandler([this](QMessageBox::Icon, const QString& text, QMessageBox::StandardButtons) {
            messages.append(text);
            return QMessageBox::Ok;
        });
        voice = std::make_unique<MyVoice>(nullptr, EspeakEngineFactory());
        voice->Initialize();
        // Progress is reported as a percentage per finished line, and completion as its own
        // signal.
        QObject::connect(voice.get(), &MyVoice::WavetoFileDuration, [this](short p) { percents.append(p); });
        QObject::connect(voice.get(), &MyVoice::WavetoFileComplate, [this] { ++completes; });
    }
    void TearDown() override
    {
        // The control is destroyed before the old handler comes back, so any box raised during
        // teardown is still recorded.
        voice.reset();
        SetMessageBoxHandler(previous_);
    }
    // Resets the counters, exports into one fixed file in the temporary folder and waits for
    // exactly one completion before reading the file.
    WaveInfo exportText(const QString& text)
    {
        percents.clear();
        completes = 0;
        const QString path = dir.filePath(QStringLiteral("export.wav"));
        voice->Speak2WaveFile(path, text, false);
        EXPECT_TRUE(wmtest::WaitFor([&] { return completes == 1; }));
        return ReadWave(path);
    }

    std::unique_ptr<MyVoice> voice;
    QTemporaryDir dir;
    QStringList messages;
    QList<short> percents;
    int completes = 0;

private:
    MessageBoxHandler previous_;
};

}  // namespace

TEST_F(EspeakWaveExportTest, WritesEveryLineInTheSelectedFormat)
{
    const QString text = QStringLiteral("First line of the export.\r\n\r\nSecond line.\r\n   \r\nThird and last line.");
    // Writing index 33 to the settings file before the export checks that the export reads the
    // stored format at export time.
    const int formatIndex = 33;  // SAFT48kHz8BitStereo
    WriteIniFile(SpeechSettingsFilePath(), QStringLiteral("SpeechAyar"), QStringLiteral("Format_"),
                 QString::number(formatIndex));
    const WaveInfo whole = exportText(text);
    ASSERT_TRUE(whole.valid);
    // Five lines, but the empty line and the line of spaces are skipped, so three are spoken: 1/3,
    // 2/3 and 3/3 give 33, 66 and 100.
    EXPECT_EQ(percents, (QList<short>{33, 66, 100}));
    EXPECT_EQ(whole.sampleRate, 48000);
    EXPECT_EQ(whole.channels, 2);
    EXPECT_EQ(whole.bits, 8);
    EXPECT_GT(whole.rms, 0.02);
    // After a normal export the continue flag is left down.
    EXPECT_FALSE(voice->WritetoFileContinue);

    // Cancelled after its first line, the file holds that line only.
    voice->WritetoFileCancel = true;
    // The cancel flag is set before the export starts; only the first line is written, so only one
    // progress value is reported.
    const WaveInfo first = exportText(text);
    voice->WritetoFileCancel = false;
    ASSERT_TRUE(first.valid);
    EXPECT_EQ(percents, QList<short>{33});
    EXPECT_GT(first.seconds, 0.8);
    // One line takes more than 0.8 s but less than 60% of the three-line export.
    EXPECT_LT(first.seconds, whole.seconds * 0.6);

    // An empty text gives an empty but valid file.
    const WaveInfo empty = exportText(QString());
    ASSERT_TRUE(empty.valid);
    // An empty text still gives a valid header, but with no data bytes.
    EXPECT_EQ(empty.dataBytes, 0);
}

TEST_F(EspeakWaveExportTest, VoiceSwitchInALineIsFollowedByTheList)
{
    const int turkish = voice->VoiceCB()->findText(QStringLiteral("Turkish"));
    // Turkish must exist and not be the first item, so a selection change can be seen.
    ASSERT_GT(turkish, 0);
    const WaveInfo wave = exportText(QStringLiteral("<voice required=\"Name=Turkish\">Merhaba dünya</voice>"));
    ASSERT_TRUE(wave.valid);
    EXPECT_GT(wave.rms, 0.02);
    // A voice switch in the exported markup moves the voice list to Turkish and stores its index
    // in the settings file.
    ASSERT_TRUE(wmtest::WaitFor([&] { return voice->VoiceCB()->currentIndex() == turkish; }));
    EXPECT_EQ(ReadIniFile(SpeechSettingsFilePath(), QStringLiteral("SpeechAyar"), QStringLiteral("Voice_"), QString()),
              QString::number(turkish));
}

TEST_F(EspeakWaveExportTest, FileThatCannotBeCreatedCompletesAtOnce)
{
    percents.clear();
    // A path in a missing folder makes the export finish at once with no progress, and
    // LastExportWritten reports false.
    voice->Speak2WaveFile(QStringLiteral("/no/such/folder/export.wav"), QStringLiteral("one\r\ntwo"), false);
    ASSERT_TRUE(wmtest::WaitFor([&] { return completes == 1; }));
    EXPECT_TRUE(percents.isEmpty());
    EXPECT_FALSE(voice->LastExportWritten());
}

TEST_F(EspeakWaveExportTest, TheWriterTellsWhetherTheFileWasWritten)
{
    // An existing file that takes no data (writes fail as on a full disk),
    // an existing folder, and a plain file.
    const QString folder = dir.filePath(QStringLiteral("folder.wav"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        QString path;
        // The precondition checks that only the working case starts with no file, so the result
        // cannot come from a file that already exists.
        bool written;
    } cases[] = {{QStringLiteral("/dev/full"), false}, {folder, false}, {dir.filePath(QStringLiteral("ok.wav")), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ASSERT_EQ(QFileInfo::exists(c.path), !c.written);
        completes = 0;
        voice->Speak2WaveFile(c.path, QStringLiteral("One line of speech.\r\nAnd another."), false);
        ASSERT_TRUE(wmtest::WaitFor([&] { return completes == 1; }));
        // /dev/full accepts the open but fails every write, and a folder cannot be opened as a
        // file; both must give false.
        EXPECT_EQ(voice->LastExportWritten(), c.written);
    }
    EXPECT_TRUE(ReadWave(dir.filePath(QStringLiteral("ok.wav"))).valid);
}
