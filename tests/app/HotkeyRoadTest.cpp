// The whole road of a hotkey look-up on the real X server: text copied in
// another X client, left Ctrl + C + C typed on the keyboard, the real pick
// menu program, and the answer in the program's windows.
#include "HotkeyRoadFixture.h"
#include "dictionary/LookupAddress.h"
#include "windows/Translator.h"
#include "windows/tts.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class HotkeyRoad : public HotkeyRoadFixture {
protected:
    // The pointer starts at (5, 5) on the screen.
    HotkeyRoad() : HotkeyRoadFixture(QPoint(5, 5)) {}

    // Left Ctrl held, C pressed twice.
    void copyTwice(bool releaseBetween = false) { ctrlTwice(QStringLiteral("c"), releaseBetween); }
};

TEST_F(HotkeyRoad, LookUpDefinitionShowsTheResultForTheCopiedWord)
{
    copyToClipboard(QStringLiteral("  peace "));
    copyTwice();
    const QRect menu = waitForPickMenu();
    ASSERT_TRUE(menu.isValid());
    const QString expected = wm::BuildLookupAddress(QStringLiteral("peace"), QStringLiteral("en"), QStringLiteral("tr"));
    // The click's offsets are added to the menu's top-left corner by click(), so (60, 42) lands
    // inside the menu whatever its position.
    click(menu, 60, 42);  // "Look-Up Definition"
    ASSERT_TRUE(wmtest::WaitFor([&] { return form1->isVisible() && form1->WebBrowser1()->LocationURL() == expected; }, 15s))
        << form1->WebBrowser1()->LocationURL().toStdString();
    // The lookup address is English to Turkish, so the answer page must contain the Turkish word.
    EXPECT_TRUE(wmtest::WaitFor([&] { return resultBody().contains(QStringLiteral("barış")); }, 10s));
    EXPECT_TRUE(pickMenuGone());
    EXPECT_EQ(form1->txt(), QStringLiteral("peace"));
}

TEST_F(HotkeyRoad, EscAndAClickElsewhereCloseThePickMenu)
{
    copyToClipboard(QStringLiteral("peace"));
    copyTwice();
    waitForPickMenu();
    wmtest::Xdotool({"key", "Escape"});
    EXPECT_TRUE(pickMenuGone());

    copyTwice();
    waitForPickMenu();
    // A click at (20, 20) outside the menu closes it and must not open the main window.
    wmtest::Xdotool({"mousemove", "20", "20", "click", "1"});
    EXPECT_TRUE(pickMenuGone());
    EXPECT_FALSE(form1->isVisible());
}

TEST_F(HotkeyRoad, ADoubleTapOfLeftCtrlShowsThePopUpDictionary)
{
    ASSERT_FALSE(popup->isVisible());
    wmtest::Xdotool({"key", "Control_L"});
    // The two taps of left Ctrl are 100 ms apart.
    pump(100ms);
    wmtest::Xdotool({"key", "Control_L"});
    EXPECT_TRUE(wmtest::WaitFor([&] { return popup->isVisible(); }, 3s));
}

TEST_F(HotkeyRoad, ADefinitionForTwentyFiveCharactersDoesNothing)
{
    // "twenty-five" (11) + a space (1) + "characters" (10) + "..." (3) = 25 characters. Look-Up
    // Definition does nothing for this text, although the main window still holds all 25
    // characters.
    copyToClipboard(QStringLiteral("twenty-five characters..."));
    copyTwice();
    const QRect menu = waitForPickMenu();
    click(menu, 60, 42);
    pump(2s);
    EXPECT_FALSE(form1->isVisible());
    EXPECT_EQ(form1->txt().size(), 25);
}

TEST_F(HotkeyRoad, AOneCharacterCopyStartsNothingAndClosesAnOpenMenu)
{
    copyToClipboard(QStringLiteral("peace"));
    copyTwice();
    waitForPickMenu();
    // " x " trims to a single character. That closes the open menu, and no new menu appears within
    // 2 s.
    copyToClipboard(QStringLiteral(" x "));
    copyTwice();
    EXPECT_TRUE(pickMenuGone());
    waitForPickMenu(false);
}

TEST_F(HotkeyRoad, CtrlReleasedBetweenThePressesStartsNothing)
{
    copyToClipboard(QStringLiteral("peace"));
    // With Ctrl released between the two C presses, no pick menu appears within 2 s.
    copyTwice(true);
    waitForPickMenu(false);
}

TEST_F(HotkeyRoad, TranslateHandsTheTextToTheTranslator)
{
    // The text is longer than 25 characters.
    const QString text = QStringLiteral("a sentence of more than twenty-five characters");
    copyToClipboard(text);
    copyTwice();
    const QRect menu = waitForPickMenu();
    click(menu, 60, 64);  // "Translate to >>"
    // qobject_cast gives null if the window is not a Translator, which the next assertion catches.
    auto* translator = qobject_cast<wm::Translator*>(program->Window(QStringLiteral("Translator")));
    ASSERT_NE(translator, nullptr);
    ASSERT_TRUE(wmtest::WaitFor([&] { return translator->isVisible(); }, 10s));
    // Holds the last value read, for the failure message.
    std::optional<QString> source;
    EXPECT_TRUE(wmtest::WaitFor(
        [&] {
            std::optional<QString> value;
            bool answered = false;
            // ElementValue answers through a callback. Each poll waits up to 2 s for that answer
            // before comparing it with the copied text.
            translator->WebBrowser1()->ElementValue(QStringLiteral("txtsource"), [&](const std::optional<QString>& v) {
                value = v;
                answered = true;
            });
            wmtest::WaitFor([&] { return answered; }, 2s);
            source = value;
            return value == text;
        },
        15s))
        << source.value_or(QStringLiteral("(none)")).toStdString();
    EXPECT_FALSE(form1->isVisible());
}

TEST_F(HotkeyRoad, SpeakReadsTheTextInTheSpeechWindowWordByWord)
{
    const QString text = QStringLiteral("peace and quiet");
    copyToClipboard(text);
    copyTwice();
    const QRect menu = waitForPickMenu();
    click(menu, 60, 86);  // "Speak Text (TTS)"
    auto* speech = qobject_cast<wm::tts*>(program->Window(QStringLiteral("tts")));
    ASSERT_NE(speech, nullptr);
    ASSERT_TRUE(wmtest::WaitFor([&] { return speech->isVisible(); }, 10s));
    EXPECT_TRUE(wmtest::WaitFor([&] { return speech->Text1()->toPlainText() == text; }, 5s));
    // The words are only highlighted while they are spoken, which needs a sound server.
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER") && qEnvironmentVariableIsEmpty("CI"))
        GTEST_SKIP() << "no test sound server (scripts/start-test-audio.sh) to hear the words";
    // Each word is highlighted in turn as it is spoken.
    QStringList highlighted;
    EXPECT_TRUE(wmtest::WaitFor(
        [&] {
            const QString selected = speech->Text1()->textCursor().selectedText();
            // Only a non-empty selection that differs from the last one recorded is added. "peace
            // and quiet" gives peace, and, quiet, in that order.
            if (!selected.isEmpty() && (highlighted.isEmpty() || highlighted.last() != selected))
                highlighted << selected;
            return highlighted.size() >= 3;
        },
        20s))
        << highlighted.join(u',').toStdString();
    EXPECT_EQ(highlighted.value(0), QStringLiteral("peace"));
    // Entry 1 would be "and", so entries 0 and 2 are the first and last words.
    EXPECT_EQ(highlighted.value(2), QStringLiteral("quiet"));
}

}  // namespace
