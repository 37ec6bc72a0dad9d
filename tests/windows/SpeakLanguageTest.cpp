// The program's speak buttons read a Turkish text with the Turkish voice
// when no voice was picked, and with the picked voice when one was: the
// main window's "Speak / Telaffuz" on text selected in its result page, and
// the text-to-speech window's speak as the pick menu uses it. The program
// runs in this process on a fake speech engine that records the voice.
#include "FakeSpeechEngine.h"
#include "ProgramDriver.h"
#include "TestSupport.h"
#include "app/Program.h"
#include "app/Startup.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "core/WindowNames.h"
#include "speech/MyVoice.h"
#include "ui/WebView.h"
#include "windows/Form1.h"
#include "windows/tts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QWebEnginePage>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

constexpr int kEnglishVoice = 0;
constexpr int kTurkishVoice = 1;
constexpr int kGermanVoice = 2;

class SpeakLanguageTest : public testing::Test {
protected:
    void SetUp() override { wmtest::StartQuietProgram(); }
    void TearDown() override
    {
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wm::MyVoice::SetTextDictionaries({});
        wmtest::EndQuietProgram();
    }

    // The user's pick in a speech settings list, as TTS.ini keeps it.
    static void pickVoice(int index)
    {
        const QString file = wm::SpeechSettingsFilePath();
        wm::WriteIniFile(file, QStringLiteral("SpeechAyar"), QStringLiteral("Voice_"), QString::number(index));
        wm::WriteIniFile(file, QStringLiteral("SpeechAyar"), QStringLiteral("VoiceChosen_"), QStringLiteral("1"));
    }

    void start()
    {
        wm::WriteIni("ayarlar", "donotshowstartup", "1");
        program = std::make_unique<wm::Program>([] {
            auto engine = std::make_unique<FakeSpeechEngine>();
            engine->voices = {QStringLiteral("English (Great Britain)"), QStringLiteral("Turkish"),
                              QStringLiteral("German")};
            engine->voiceLanguages = {QStringLiteral("en-gb"), QStringLiteral("tr"), QStringLiteral("de")};
            return std::unique_ptr<wm::SpeechEngine>(std::move(engine));
        });
        wm::Main(program->windows(), false);
    }

    static FakeSpeechEngine* engineOf(wm::MyVoice* voice) { return static_cast<FakeSpeechEngine*>(voice->Engine()); }

    // Speaks `text` with the main window's Speak button, as selected text of
    // its result page; the engine of the main window's speech control.
    FakeSpeechEngine* speakInMainWindow(const QString& text)
    {
        wm::Form1* form = program->form1();
        wm::WebView* view = form->WebBrowser1();
        // The speech control and the first page come two seconds after the start.
        EXPECT_TRUE(wmtest::WaitFor(
            [&] {
                return form->MyVoice1()->Engine() && view->LocationURL().contains(QLatin1String("word=peace")) &&
                       !view->page()->isLoading();
            },
            30s));
        std::optional<QVariant> done;
        view->RunScript(QStringLiteral("document.body.innerHTML = '<p id=\"t\"></p>';"
                                       "var p = document.getElementById('t'); p.textContent = %1;"
                                       "var r = document.createRange(); r.selectNodeContents(p);"
                                       "var s = window.getSelection(); s.removeAllRanges(); s.addRange(r); s.toString()")
                            .arg(wm::JsLiteral(text)),
                        [&](const QVariant& v) { done = v; });
        EXPECT_TRUE(wmtest::WaitFor([&] { return done.has_value(); }, 10s));
        EXPECT_EQ(done.value_or(QVariant()).toString(), text);
        FakeSpeechEngine* engine = engineOf(form->MyVoice1());
        if (!engine)
            return nullptr;
        engine->spoken.clear();
        form->ClickSpeakButton(0);
        EXPECT_TRUE(wmtest::WaitFor([&] { return !engine->spoken.isEmpty(); }, 10s));
        return engine;
    }

    // Speaks `text` as the pick menu's "Speak Text (TTS)" does.
    FakeSpeechEngine* speakInTextToSpeechWindow(const QString& text)
    {
        auto* window = static_cast<wm::tts*>(program->Window(wm::WindowName::tts));
        EXPECT_TRUE(wmtest::WaitFor([&] { return window->MyVoice1()->Engine() != nullptr; }, 10s));
        FakeSpeechEngine* engine = engineOf(window->MyVoice1());
        if (!engine)
            return nullptr;
        engine->spoken.clear();
        window->speak(text);
        return engine;
    }

    std::unique_ptr<wm::Program> program;
};

TEST_F(SpeakLanguageTest, TheMainWindowReadsTurkishWithTheTurkishVoice)
{
    start();
    // No Turkish letters: the installed Turkish dictionary knows the words.
    FakeSpeechEngine* engine = speakInMainWindow(QStringLiteral("Bu bir kitap."));
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->spoken, QStringList{QStringLiteral("11|Bu bir kitap.")});
    EXPECT_EQ(engine->voice, kTurkishVoice);

    engine = speakInMainWindow(QStringLiteral("The children are playing in the garden."));
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->voice, kEnglishVoice);
}

TEST_F(SpeakLanguageTest, TheMainWindowReadsWithThePickedVoice)
{
    pickVoice(kGermanVoice);
    start();
    FakeSpeechEngine* engine = speakInMainWindow(QStringLiteral("Bu bir kitap."));
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->spoken, QStringList{QStringLiteral("11|Bu bir kitap.")});
    EXPECT_EQ(engine->voice, kGermanVoice);
}

TEST_F(SpeakLanguageTest, TheTextToSpeechWindowFollowsTheTextUntilAVoiceIsPicked)
{
    start();
    FakeSpeechEngine* engine = speakInTextToSpeechWindow(QStringLiteral("Çocuklar bahçede oynuyor."));
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->spoken, QStringList{QStringLiteral("11|Çocuklar bahçede oynuyor.")});
    EXPECT_EQ(engine->voice, kTurkishVoice);
    auto* window = static_cast<wm::tts*>(program->Window(wm::WindowName::tts));
    EXPECT_EQ(window->MyVoice1()->VoiceCB()->currentText(), QStringLiteral("Turkish")) << "the list shows who reads";

    pickVoice(kEnglishVoice);
    engine->spoken.clear();
    speakInTextToSpeechWindow(QStringLiteral("Çocuklar bahçede oynuyor."));
    EXPECT_EQ(engine->spoken.size(), 1);
    EXPECT_EQ(engine->voice, kEnglishVoice);
}

}  // namespace
