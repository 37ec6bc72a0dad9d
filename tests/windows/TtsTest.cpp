// The text-to-speech window on a fake speech engine, with the real web view
// and the built-in site for its banner.
#include "windows/tts.h"
#include "FakeSpeechEngine.h"
#include "MessageCatcher.h"
#include "TestSupport.h"
#include "controls/CommandButton.h"
#include "controls/FlatControl.h"
#include "controls/MySlider.h"
#include "controls/ProgressBar.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "platform/espeak/EspeakEngine.h"
#include "site/MakeSiteResponder.h"
#include "speech/MyVoice.h"
#include "ui/Browser.h"
#include "ui/MessageBoxes.h"
#include "ui/SiteScheme.h"
#include "ui/WebView.h"
#include "windows/SpeakButtons.h"

#include <QApplication>
#include <QAudioDevice>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

// Each test gets a new tts window on a FakeSpeechEngine with one voice and one output, set to
// write wave files. The fixture keeps only a raw pointer to the engine it hands over, set when the
// window calls the factory.
class TtsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Settings left by an earlier test would change the stored voice, rate and volume this
        // window starts with.
        wmtest::ClearProgramSettings();
        wm::InstallSiteResponder(wm::site::MakeSiteResponder());
        // The factory runs when the window asks for its engine, not here, so `fake` stays null
        // until then.
        window = std::make_unique<wm::tts>([this] {
            auto engine = std::make_unique<FakeSpeechEngine>();
            engine->voices = {QStringLiteral("English")};
            engine->outputs = {QStringLiteral("Speakers")};
            engine->outputIds = {QStringLiteral("Speakers")};
            engine->writesWaveFile = true;
            fake = engine.get();
            return std::unique_ptr<wm::SpeechEngine>(std::move(engine));
        });
        // The speech control starts half a second after the window.
        ASSERT_TRUE(wmtest::WaitFor([&] { return fake != nullptr; }, 5s));
        // The save dialog is replaced by a stub that counts its calls and returns `chosenFile`. An
        // empty `chosenFile` acts as a cancelled dialog.
        window->setSaveFileChooser([this](QWidget*) {
            ++chooserCalls;
            return chosenFile;
        });
    }
    void TearDown() override
    {
        // The window goes first and its deferred deletions are flushed next. Settings are cleared
        // last, so any settings written while it closes are cleared as well.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wmtest::ClearProgramSettings();
    }

    // The pause, resume and wave file calls, by name.
    QStringList controlCalls()
    {
        // Only these four calls are kept, so speak requests and other engine calls do not disturb
        // the comparisons.
        return fake->CallsNamed({QStringLiteral("Pause"), QStringLiteral("Resume"), QStringLiteral("OpenWaveFile"),
                                 QStringLiteral("CloseWaveFile")});
    }
    wm::CommandButton* button(int index) { return window->CommandButton1(index); }
    QString selected() { return window->Text1()->textCursor().selectedText(); }
    // Enabled state of the three buttons, "speak pause stop" as 1 and 0.
    QString enabledButtons()
    {
        // For example, "100" is idle (only speak enabled) and "011" is reading (pause and stop
        // enabled).
        return QStringLiteral("%1%2%3")
            .arg(int(button(0)->Enabled()))
            .arg(int(button(1)->Enabled()))
            .arg(int(button(2)->Enabled()));
    }
    // The engine reports the start of a stream and a word of it.
    void word(int pos, int length)
    {
        // StartStream is sent only before the first word of a stream. endOfStream resets the flag,
        // so the next word begins a new stream.
        if (!started_) {
            emit fake->StartStream();
            started_ = true;
        }
        emit fake->Word(pos, length);
    }
    void endOfStream()
    {
        emit fake->EndStream();
        started_ = false;
    }

    std::unique_ptr<wm::tts> window;
    FakeSpeechEngine* fake = nullptr;
    wmtest::MessageCatcher caught;
    // Declared after `caught`, so the reference binds to a member that is already built; members
    // are built in declaration order.
    QStringList& messages = caught.boxes;
    // Empty until a test sets it, so the stub chooser returns no file.
    QString chosenFile;
    int chooserCalls = 0;

private:
    bool started_ = false;
};

TEST_F(TtsTest, SpeakShowsTheWindowAndReadsTheTextWithTheWordsSelectedInTurn)
{
    window->speak(QStringLiteral("Hello big world"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Text1()->toPlainText(), QStringLiteral("Hello big world"));
    ASSERT_FALSE(fake->spoken.isEmpty());
    EXPECT_EQ(fake->spoken.last(),
              QStringLiteral("%1|Hello big world").arg(wm::kSpeakAsync | wm::kSpeakPurgeBeforeSpeak | wm::kSpeakIsXml));
    EXPECT_EQ(enabledButtons(), QStringLiteral("100"));
    EXPECT_EQ(button(0)->Caption(), QStringLiteral("Speak / Telaffuz"));
    EXPECT_EQ(button(1)->Caption(), QString()) << "pause and stop show only their icons";
    EXPECT_EQ(button(2)->Caption(), QString());

    // Progress is the end of the word over the text length: (0 + 5) / 15 * 100 = 33.3, shown as
    // 33. Next, (6 + 3) / 15 gives 60, and (10 + 5) / 15 gives 100.
    word(0, 5);
    EXPECT_EQ(selected(), QStringLiteral("Hello"));
    EXPECT_EQ(window->ProgressBar1()->Value(), 33);
    // Once a word arrives, speak is disabled and pause and stop are enabled.
    EXPECT_EQ(enabledButtons(), QStringLiteral("011"));
    word(6, 3);
    EXPECT_EQ(selected(), QStringLiteral("big"));
    EXPECT_EQ(window->ProgressBar1()->Value(), 60);
    word(10, 5);
    EXPECT_EQ(selected(), QStringLiteral("world"));
    EXPECT_EQ(window->ProgressBar1()->Value(), 100);

    // The end of the stream returns the bar to 0 and the buttons to their idle state.
    endOfStream();
    EXPECT_EQ(window->ProgressBar1()->Value(), 0);
    EXPECT_EQ(enabledButtons(), QStringLiteral("100"));
    EXPECT_EQ(button(0)->ToolTipT(), QStringLiteral("Speak"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QStringLiteral("; ")).toStdString();
}

// A word report on a given box text: the expected bar value and the selected text. The text is
// UTF-8.
struct ProgressCase {
    const char* text;
    int pos, length;
    int percent;
    const char* selection;
};

// Inherits the fixture, so each row gets its own new window.
class TtsProgress : public TtsTest, public testing::WithParamInterface<ProgressCase> {};

TEST_P(TtsProgress, FollowsTheSpokenPosition)
{
    // The text is set straight into the box without speaking. The bar and the selection then come
    // only from the word report and the box's content.
    window->Text1()->setPlainText(QString::fromUtf8(GetParam().text));
    word(GetParam().pos, GetParam().length);
    EXPECT_EQ(window->ProgressBar1()->Value(), GetParam().percent);
    EXPECT_EQ(selected(), QString::fromUtf8(GetParam().selection));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TtsProgress,
    testing::Values(
        // The engine hears the text without brackets: positions after a
        // bracket land one character early, and the last word stays below 100.
        ProgressCase{"a [b] c", 4, 1, 71, "]"},
        // Whole part of a double: 29 / 100 * 100 is just below 29.
        ProgressCase{"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
                     25, 4, 28, "xxxx"},
        // An empty box: no progress, nothing selected.
        ProgressCase{"", 0, 5, 0, ""},
        // Two lines: the line break counts as one character.
        ProgressCase{"one\ntwo", 4, 3, 100, "two"}));

// The two windows' rules for the bar: the main window multiplies first in
// whole numbers, the speech window divides first in double precision.
TEST(SpeakButtonsProgress, EachWindowKeepsItsOwnRule)
{
    // A word report, with the result each rule must give.
    struct Case {
        int pos, length, textLength;
        int multiplyFirst, divideFirst;
    };
    // Examples: {1, 1, 3} gives 2 * 100 / 3 = 66 in whole numbers, and 2 / 3 * 100 = 66.67 cut to
    // 66. In the last row pos + length is 4,000,000,000, above the int limit of 2,147,483,647, so
    // the sum must be taken wider than int to give 200. A text length of 0 must give 0, not divide
    // by zero.
    const Case cases[] = {
        {25, 4, 100, 29, 28},  // 29 / 100 * 100 lies just below 29
        {0, 3, 3, 100, 100},
        {1, 1, 3, 66, 66},
        {5, 5, 0, 0, 0},                                 // an empty text
        {2000000000, 2000000000, 2000000000, 200, 200},  // no overflow on long texts
    };
    for (const Case& c : cases) {
        // Names the failing row in the output, since the loop runs every row in one test.
        SCOPED_TRACE(testing::Message() << c.pos << '+' << c.length << " of " << c.textLength);
        EXPECT_EQ(wm::ProgressPercent(wm::ProgressRule::MultiplyFirst, c.pos, c.length, c.textLength), c.multiplyFirst);
        EXPECT_EQ(wm::ProgressPercent(wm::ProgressRule::DivideFirst, c.pos, c.length, c.textLength), c.divideFirst);
    }
}

TEST_F(TtsTest, ThePauseButtonChoosesByItsToolTip)
{
    window->speak(QStringLiteral("one two three"));
    word(0, 3);
    // Cleared so that only the clicks' calls are compared.
    fake->calls.clear();
    ASSERT_EQ(button(1)->ToolTipT(), QStringLiteral("Pause"));
    // The pause button acts on its tooltip. "Pause" calls Pause and changes the tooltip to
    // "Speak"; the next click calls Resume and changes it back.
    window->ClickButton(1);
    EXPECT_EQ(controlCalls(), QStringList{QStringLiteral("Pause")});
    EXPECT_EQ(button(1)->ToolTipT(), QStringLiteral("Speak")) << "paused: the button offers to go on";
    EXPECT_EQ(enabledButtons(), QStringLiteral("011"));

    window->ClickButton(1);
    EXPECT_EQ(controlCalls(), (QStringList{QStringLiteral("Pause"), QStringLiteral("Resume")}));
    EXPECT_EQ(button(1)->ToolTipT(), QStringLiteral("Pause"));

    // Stop sends a null text with only the purge flag. The buttons return to idle only when the
    // stream ends, not on the click.
    window->ClickButton(2);
    EXPECT_EQ(fake->spoken.last(), QStringLiteral("%1|<null>").arg(wm::kSpeakPurgeBeforeSpeak));
    endOfStream();
    EXPECT_EQ(enabledButtons(), QStringLiteral("100"));
    EXPECT_EQ(window->ProgressBar1()->Value(), 0);
}

TEST_F(TtsTest, SpeakWhilePausedReadsAndHighlightsTheNewText)
{
    window->speak(QStringLiteral("the first text"));
    // A word first, so the window is reading when pause is pressed.
    word(0, 3);
    window->ClickButton(1);
    ASSERT_TRUE(window->MyVoice1()->Paused());
    // Cleared so that only what the new speak causes is compared.
    fake->calls.clear();

    window->speak(QStringLiteral("a second text"));  // as the hotkey look-up does
    EXPECT_EQ(window->Text1()->toPlainText(), QStringLiteral("a second text"));
    EXPECT_EQ(fake->spoken.last(), QStringLiteral("11|a second text"));
    // Resume is called, or the engine would stay paused and never read the new text.
    EXPECT_EQ(controlCalls(), QStringList{QStringLiteral("Resume")});
    EXPECT_FALSE(window->MyVoice1()->Paused());
    EXPECT_EQ(button(1)->ToolTipT(), QStringLiteral("Pause")) << "the new text is read, not paused";

    // The paused stream's end comes before the new text's words. It resets `started_`, so the next
    // word sends a new StartStream.
    endOfStream();  // the paused stream ends, the new one is read
    word(2, 6);
    EXPECT_EQ(selected(), QStringLiteral("second"));
    EXPECT_EQ(enabledButtons(), QStringLiteral("011"));
    EXPECT_EQ(button(1)->ToolTipT(), QStringLiteral("Pause"));
}

TEST_F(TtsTest, ClosingWhileReadingOnlyHidesAndTheButtonsKeepFollowing)
{
    window->speak(QStringLiteral("one two three"));
    word(0, 3);
    // Hiding keeps the window and its engine: the next word still moves the selection.
    window->hide();
    word(4, 3);
    EXPECT_EQ(selected(), QStringLiteral("two"));
    endOfStream();
    window->show();
    EXPECT_EQ(enabledButtons(), QStringLiteral("100"));
}

TEST_F(TtsTest, TheBannerIsLoadedAgainForEverySpeech)
{
    wm::WebView* banner = window->WebBrowser1();
    // The first load is awaited before the counter is connected, so only the loads after a speech
    // are counted.
    EXPECT_TRUE(wmtest::WaitFor([&] { return banner->LocationURL() == wm::tts::BannerAddress(); }, 20s))
        << "the banner loads with the window";
    int loads = 0;
    // DocumentComplete also fires for other addresses, so only the banner's address is counted.
    QObject::connect(banner, &wm::WebView::DocumentComplete, [&](const QString& address) {
        if (address == wm::tts::BannerAddress())
            ++loads;
    });
    window->Text1()->setPlainText(QStringLiteral("hello"));
    // The speak button reads whatever the box holds.
    window->ClickButton(0);
    // section() drops the flags in front of the '|' and keeps the text.
    EXPECT_EQ(fake->spoken.last().section(u'|', 1), QStringLiteral("hello"));
    EXPECT_TRUE(wmtest::WaitFor([&] { return loads == 1; }, 20s));
    window->speak(QStringLiteral("again"));
    EXPECT_TRUE(wmtest::WaitFor([&] { return loads == 2; }, 20s));
}

TEST_F(TtsTest, TheVoicesLinkOpensTheVoicesPage)
{
    EXPECT_EQ(window->Label1()->text(),
              QStringLiteral("Get Human like Text to Speech Voices\n(insan sesine en yakin seslerden edinin)"));
    window->show();
    // A snapshot of the top-level widgets, so that the page window the click opens is the one not
    // in it.
    const QWidgetList existing = QApplication::topLevelWidgets();
    const QSet<QWidget*> before(existing.begin(), existing.end());
    QTest::mouseClick(window->Label1(), Qt::LeftButton);
    wm::PageWindow* opened = nullptr;
    // The last new top-level widget is taken. It stays null if that widget is not a PageWindow.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!before.contains(w))
            opened = qobject_cast<wm::PageWindow*>(w);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(wmtest::WaitFor([&] { return opened->view()->url().toString() == wm::tts::VoicesAddress(); }, 20s));
    // Closed here so the page window does not outlive the test.
    opened->close();
}

// --- Export to WAV ----------------------------------------------------------

class TtsExport : public TtsTest {
protected:
    // Every WavetoFileDuration signal records the bar's value at that moment. exportFinished
    // records "path completed", where completed shows as 1 or 0 in the expected strings.
    void SetUp() override
    {
        TtsTest::SetUp();
        // The stub chooser returns this path inside the temporary directory.
        chosenFile = dir.filePath(QStringLiteral("speech.wav"));
        QObject::connect(window->MyVoice1(), &wm::MyVoice::WavetoFileDuration,
                         [this](short) { progress << window->ProgressBar1()->Value(); });
        QObject::connect(window.get(), &wm::tts::exportFinished, [this](const QString& path, bool completed) {
            finished << QStringLiteral("%1 %2").arg(path).arg(completed);
        });
    }
    QString wave() const { return dir.filePath(QStringLiteral("speech.wav")); }

    // QTemporaryDir removes the directory and the wave file when the fixture is destroyed.
    QTemporaryDir dir;
    QList<int> progress;
    QStringList finished;
};

TEST_F(TtsExport, WritesEveryLineAndShowsTheProgress)
{
    // Four lines with text and one empty line. The empty line is skipped, so the steps are 25, 50,
    // 75 and 100.
    window->Text1()->setPlainText(QStringLiteral("line one\nline two\n\nline three\nline four"));
    window->ExportToWav();
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_TRUE(window->Exporting());
    EXPECT_EQ(window->ExportButton()->Caption(), QStringLiteral("Cancel export"));
    EXPECT_FALSE(button(0)->Enabled()) << "no speech while the engine writes the file";
    // The click is ignored while exporting. The flags check below shows that no speech request was
    // made.
    window->ClickButton(0);

    ASSERT_TRUE(wmtest::WaitFor([&] { return !finished.isEmpty(); }, 10s));
    EXPECT_EQ(finished, QStringList{wave() + QStringLiteral(" 1")});
    EXPECT_EQ(progress, (QList<int>{25, 50, 75, 100}));
    QFile file(wave());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The fake writes each spoken line into the file, so the content shows every line but the
    // empty one.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("line one\nline two\nline three\nline four\n"));
    // Export lines are spoken with flags 0; any other prefix would be a request from the speak
    // button.
    for (const QString& request : fake->spoken)
        EXPECT_TRUE(request.startsWith(QLatin1String("0|")))
            << "only the file's lines were spoken: " << request.toStdString();
    EXPECT_FALSE(window->Exporting());
    EXPECT_EQ(window->ProgressBar1()->Value(), 0);
    EXPECT_EQ(window->ExportButton()->Caption(), QStringLiteral("Export to WAV…"));
    EXPECT_TRUE(button(0)->Enabled());
}

TEST_F(TtsExport, CancelStopsAfterTheCurrentLineAndRemovesTheFile)
{
    window->Text1()->setPlainText(QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh"));
    window->ExportToWav();
    // Waits for the first line, so the cancel lands during the export and not before it.
    ASSERT_TRUE(wmtest::WaitFor([&] { return !progress.isEmpty(); }, 5s));
    // The chooser is not asked again; a second call while exporting only cancels.
    window->ExportToWav();  // the same action cancels
    EXPECT_EQ(chooserCalls, 1);
    ASSERT_TRUE(wmtest::WaitFor([&] { return !finished.isEmpty(); }, 5s));
    EXPECT_EQ(finished, QStringList{wave() + QStringLiteral(" 0")});
    // Eight lines would give eight steps; fewer shows the export stopped early.
    EXPECT_LT(progress.size(), 8);
    EXPECT_FALSE(QFile::exists(wave()));
    EXPECT_TRUE(controlCalls().contains(QStringLiteral("CloseWaveFile")));
    EXPECT_TRUE(button(0)->Enabled());
    EXPECT_EQ(window->ProgressBar1()->Value(), 0);
}

TEST_F(TtsExport, NothingToExportOrNoFileChosenStartsNothing)
{
    // Only whitespace counts as nothing to export: the chooser is never asked.
    window->Text1()->setPlainText(QStringLiteral("  \n "));
    window->ExportToWav();
    EXPECT_EQ(chooserCalls, 0);

    window->Text1()->setPlainText(QStringLiteral("text"));
    // An empty choice, as from a cancelled dialog. Nothing starts and no wave file is opened.
    chosenFile.clear();
    window->ExportToWav();
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_FALSE(window->Exporting());
    EXPECT_FALSE(controlCalls().contains(QStringLiteral("OpenWaveFile")));
}

TEST_F(TtsExport, AFileThatCannotBeWrittenIsReported)
{
    // Cleared so that boxes from the window's start do not count.
    messages.clear();  // only the export's own boxes
    // The fake fails OpenWaveFile, so no file is opened.
    fake->failing = {QStringLiteral("OpenWaveFile")};
    window->Text1()->setPlainText(QStringLiteral("one\ntwo"));
    window->ExportToWav();
    ASSERT_TRUE(wmtest::WaitFor([&] { return !finished.isEmpty(); }, 5s));
    EXPECT_EQ(finished, QStringList{wave() + QStringLiteral(" 0")});
    EXPECT_EQ(messages, QStringList{QStringLiteral("The wave file could not be written: ") + wave()});
    EXPECT_TRUE(button(0)->Enabled());
    EXPECT_FALSE(window->Exporting());
}

TEST_F(TtsExport, AFailedExportOntoAnExistingFileIsReportedAsAFailure)
{
    messages.clear();  // only the export's own boxes
    // A file that already exists must not make a failed export look complete.
    QFile old(wave());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older recording");
    old.close();
    fake->failing = {QStringLiteral("CloseWaveFile")};  // the writer could not complete the file
    window->Text1()->setPlainText(QStringLiteral("one\ntwo"));
    window->ExportToWav();
    ASSERT_TRUE(wmtest::WaitFor([&] { return !finished.isEmpty(); }, 5s));
    EXPECT_EQ(finished, QStringList{wave() + QStringLiteral(" 0")});
    EXPECT_EQ(messages, QStringList{QStringLiteral("The wave file could not be written: ") + wave()});
}

// The save dialog, answered the way a user answers it.
class WaveFileDialog : public TtsExport {
protected:
    // Types `name` into the dialog and accepts it; a question that comes up
    // is recorded and answered with `replace`.
    QString choose(const QString& name, bool replace, QString* question)
    {
        // The window's own dialog, deleted when `dialog` goes out of scope.
        std::unique_ptr<QFileDialog> dialog(wm::tts::NewWaveFileDialog(window.get()));
        dialog->setDirectory(dir.path());
        dialog->show();
        // The name box is found by its object name, which the widget-based dialog has. A null
        // result fails the test.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(edit, nullptr);
        if (!edit)
            return QString();
        edit->setText(name);
        // accept() can open a replace question that runs its own event loop and blocks this call.
        // The timer fires inside that loop every 20 ms, records the question and answers it.
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // No question open yet, so the timer tries again at the next tick.
            if (!box || box == nullptr)
                return;
            *question = box->text();
            box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        answer.start();
        static_cast<QDialog*>(dialog.get())->accept();  // as the Save button does
        answer.stop();
        // A declined question leaves the dialog rejected, and the result is then an empty string.
        return dialog->result() == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
    }
};

TEST_F(WaveFileDialog, AddsTheExtensionBeforeAskingToReplaceAFile)
{
    QFile existing(wave());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    QString question;
    // "speech" gets its ".wav" before the existing-file check, so the question names speech.wav.
    // Answering No gives no file.
    EXPECT_EQ(choose(QStringLiteral("speech"), false, &question), QString());
    EXPECT_TRUE(question.contains(QStringLiteral("speech.wav"))) << question.toStdString();
    question.clear();
    EXPECT_EQ(choose(QStringLiteral("speech"), true, &question), wave());
    EXPECT_FALSE(question.isEmpty());

    question.clear();
    // No file named fresh.wav exists, so there is no question and the path comes back with the
    // extension added.
    EXPECT_EQ(choose(QStringLiteral("fresh"), true, &question), dir.filePath(QStringLiteral("fresh.wav")));
    EXPECT_TRUE(question.isEmpty()) << "asked about a file that does not exist: " << question.toStdString();
}

TEST_F(TtsExport, WaitsWhileTheTextIsBeingRead)
{
    window->speak(QStringLiteral("one two"));
    word(0, 3);
    // The export button is disabled while a stream is being read, and ExportToWav then does
    // nothing.
    EXPECT_FALSE(window->ExportButton()->Enabled());
    window->ExportToWav();
    EXPECT_EQ(chooserCalls, 0);
    endOfStream();
    // The end of the stream enables export again.
    EXPECT_TRUE(window->ExportButton()->Enabled());
    window->ExportToWav();
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_TRUE(wmtest::WaitFor([&] { return !finished.isEmpty(); }, 5s));
}

}  // namespace

// --- The speech panel at start, on the real engine -------------------------

struct PanelStart {
    const char* name;
    // Key and value pairs written to the SpeechAyar section of the speech settings file before the
    // window starts.
    std::vector<std::pair<const char*, const char*>> stored;  // TTS.ini before the start
    int voice;
    const char* rate;    // as shown
    const char* volume;  // as shown
    // The volume slider's expected value, compared as a float.
    float volumeSlider;
};

class TtsPanelAtStart : public testing::TestWithParam<PanelStart> {
protected:
    void SetUp() override
    {
        wmtest::ClearProgramSettings();
        wm::InstallSiteResponder(wm::site::MakeSiteResponder());
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wmtest::ClearProgramSettings();
    }
    wmtest::MessageCatcher caught;
    QStringList& messages = caught.boxes;
};

// Loaded hidden, as the program's start does, and shown later: the lists
// hold the engine's voices and outputs, the sliders and values the stored
// or default settings.
TEST_P(TtsPanelAtStart, ShowsTheEnginesListsAndTheSettings)
{
    for (const auto& [key, value] : GetParam().stored)
        wm::WriteIniFile(wm::SpeechSettingsFilePath(), QStringLiteral("SpeechAyar"), QString::fromLatin1(key),
                         QString::fromLatin1(value));
    // The real espeak engine, not the fake, so the lists hold that engine's voices.
    wm::tts window(wm::EspeakEngineFactory());
    // Shown twice after loading hidden: the second showing must leave the lists and values as the
    // first one set them.
    window.hide();
    wm::MyVoice* v = window.MyVoice1();
    ASSERT_TRUE(wmtest::WaitFor([&] { return v->Engine() != nullptr; }, 5s));
    window.show();
    window.hide();
    window.show();

    ASSERT_GT(v->VoiceCB()->count(), GetParam().voice);
    EXPECT_EQ(v->VoiceCB()->currentIndex(), GetParam().voice);
    EXPECT_FALSE(v->VoiceCB()->currentText().isEmpty());
    EXPECT_EQ(v->Rateval()->text(), QString::fromLatin1(GetParam().rate));
    EXPECT_EQ(v->Volval()->text(), QString::fromLatin1(GetParam().volume));
    EXPECT_EQ(v->MySlider2()->Value(), GetParam().volumeSlider);
    EXPECT_EQ(v->FormatCB()->currentText(), QStringLiteral("SAFT22kHz16BitMono"));
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    // With no audio device, the list holds a single disabled placeholder entry and no message box
    // comes up.
    if (outputs.isEmpty()) {
        EXPECT_EQ(v->AudioOutputCB()->count(), 1);
        EXPECT_EQ(v->AudioOutputCB()->currentText(), QStringLiteral("No audio ouput object available"));
        EXPECT_FALSE(v->AudioOutputCB()->isEnabled());
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    } else {
        // The variable marks a run expected to have no sound server, so finding an output there
        // fails the test.
        EXPECT_FALSE(qEnvironmentVariableIsSet("WORDMERE_EXPECT_NO_AUDIO")) << "an output without a sound server";
        EXPECT_EQ(v->AudioOutputCB()->count(), outputs.size());
        EXPECT_EQ(v->AudioOutputCB()->currentIndex(), 0);
        EXPECT_FALSE(v->AudioOutputCB()->currentText().isEmpty());
        EXPECT_TRUE(v->AudioOutputCB()->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, TtsPanelAtStart,
    testing::Values(PanelStart{"Defaults", {}, 0, "50", "100", 100.f},
                    PanelStart{"Stored", {{"Voice_", "1"}, {"Rate_", "4"}, {"Volume_", "30"}}, 1, "70", "30", 30.f}),
    [](const auto& info) { return std::string(info.param.name); });

// The panel's texts have room in the designed layout: every caption ends
// before the lists at 1020 twips, and the values "100" fit their boxes
// beside the sliders with room to spare.
TEST(TtsPanelLayout, CaptionsAndValuesFitTheirPlaces)
{
    // An empty engine factory: only the layout is checked, with no speech.
    wm::tts window([] { return std::unique_ptr<wm::SpeechEngine>(); });
    wm::MyVoice* v = window.MyVoice1();
    const int listLeft = v->Frame(1)->x();
    // The lists start at 68 pixels, which is 1020 twips at 15 twips to a pixel.
    ASSERT_EQ(listLeft, 68);
    for (int i = 1; i <= 5; ++i) {
        QLabel* caption = v->Caption(i);
        const int textWidth = QFontMetrics(caption->font()).horizontalAdvance(caption->text());
        // Each caption's text must end at least 2 pixels before the lists, and its label must be
        // wide enough for the text.
        EXPECT_LE(caption->x() + textWidth, listLeft - 2) << caption->text().toStdString();
        EXPECT_GE(caption->width(), textWidth) << caption->text().toStdString();
    }
    for (QLabel* value : {v->Rateval(), v->Volval()}) {
        const int textWidth = QFontMetrics(value->font()).horizontalAdvance(QStringLiteral("100"));
        // At least 4 pixels must be left beside "100". The text height may exceed the box by at
        // most one pixel.
        EXPECT_GE(value->width() - textWidth, 4) << "\"100\" in " << value->width() << " pixels";
        EXPECT_LE(QFontMetrics(value->font()).height(), value->height() + 1);
    }
    // Each slider ends left of its value box, so the two do not overlap.
    EXPECT_LT(v->MySlider1()->geometry().right(), v->Rateval()->x());
    EXPECT_LT(v->MySlider2()->geometry().right(), v->Volval()->x());
}
