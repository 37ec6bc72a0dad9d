// A copied sentence on its way to My words: the program with its own
// keyboard, the pick menu's window in this process on the same channel, and
// the built-in site with a list of words of the test's own.
#include "../hotkeys/FakeInputDevices.h"
#include "ProgramDriver.h"
#include "TestSupport.h"
#include "app/Program.h"
#include "app/Startup.h"
#include "core/Settings.h"
#include "hotkeys/HotkeyFlow.h"
#include "hotkeys/dx8_keyboard_mouse.h"
#include "lexicon/DictionaryLibrary.h"
#include "pickpad/Balloon.h"
#include "site/SiteRouter.h"
#include "site/learn/MyWords.h"
#include "ui/SiteScheme.h"
#include "windows/Form1.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

class PickMenuWordsTest : public testing::Test {
protected:
    void SetUp() override
    {
        wmtest::StartQuietProgram();
        ASSERT_TRUE(data.isValid());
        router = std::make_shared<wm::site::SiteRouter>(
            std::make_shared<wm::site::DictionaryLibrary>(QStringList{QStringLiteral("/usr/share/dictd")}));
        myWords = std::make_shared<wm::site::MyWords>(wm::site::MyWords::PathIn(data.path()));
        router->setMyWords(myWords);
        wm::InstallSiteResponder(router);
        wm::WriteIni("ayarlar", "donotshowstartup", "1");
        // English to Turkish.
        wm::WriteIni("ayarlar", "fromlng", "0");
        wm::WriteIni("ayarlar", "tolng", "1");
        program = std::make_unique<wm::Program>(wm::SpeechEngineFactory());
        wm::dx8_keyboard_mouse::SetDesktopDevices([this] {
            auto devices = std::make_unique<FakeInputDevices>();
            keyboard = devices.get();
            return devices;
        });
        wm::Main(program->windows(), false);
    }
    void TearDown() override
    {
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wmtest::EndQuietProgram();
    }

    void key(int code, bool down)
    {
        ASSERT_NE(keyboard, nullptr);
        keyboard->state[std::size_t(code)] = down ? wm::kKeyPressed : 0;
        keyboard->keyboardReads.push_back({{quint32(code), down ? wm::kKeyPressed : 0u}});
        keyboard->notify(wm::InputDevice::Keyboard);
    }
    // Left Ctrl held, C pressed twice, over `copied`.
    void copyTwice(const QString& copied)
    {
        QGuiApplication::clipboard()->setText(copied);
        key(kLeftCtrl, true);
        key(kC, true);
        key(kC, false);
        key(kC, true);
        key(kC, false);
        key(kLeftCtrl, false);
    }
    static constexpr int kLeftCtrl = 29;
    static constexpr int kC = 46;

    QTemporaryDir data;
    std::shared_ptr<wm::site::SiteRouter> router;
    std::shared_ptr<wm::site::MyWords> myWords;
    std::unique_ptr<wm::Program> program;
    FakeInputDevices* keyboard = nullptr;  // owned by the main window's input engine
};

TEST_F(PickMenuWordsTest, AWordPickedFromACopiedSentenceReachesMyWordsWithTheSentence)
{
    const QString sentence = QStringLiteral("The ship left the harbour at dawn.");
    copyTwice(QStringLiteral("  ") + sentence + QStringLiteral("\n"));
    wm::HotkeyFlow* flow = program->form1()->hotkeys();
    ASSERT_EQ(flow->txt(), sentence);

    // The pick menu as it starts beside the program, on the same channel.
    wm::Balloon menu;
    menu.Load();
    menu.show();
    ASSERT_EQ(menu.words(), (QStringList{"The", "ship", "left", "harbour", "at", "dawn"}));
    // The click on the menu, as the program sees it, then the menu's own.
    flow->GlobalMouseDown(1, 0, 0);
    QTest::mousePress(menu.wordEntry(1), Qt::LeftButton, {}, QPoint(5, 5));
    flow->GlobalMouseUp(1, 0, 0);

    std::optional<wm::site::MyWord> kept;
    ASSERT_TRUE(wmtest::WaitFor(
        [&] {
            kept = myWords->find(QStringLiteral("ship"), QStringLiteral("en-tr"));
            return kept.has_value();
        },
        20s));
    EXPECT_EQ(kept->sentence, sentence);
    EXPECT_FALSE(kept->meaning.isEmpty());
    EXPECT_EQ(myWords->size(), 1) << "only the word picked";
    EXPECT_FALSE(flow->Timer3().isActive());
}

TEST_F(PickMenuWordsTest, ACopiedWordKeepsTheMenuOfThreeEntries)
{
    copyTwice(QStringLiteral(" harbour. "));
    wm::Balloon menu;
    menu.Load();
    EXPECT_TRUE(menu.words().isEmpty());
    EXPECT_EQ(menu.size(), QSize(222, 188));
}

}  // namespace
