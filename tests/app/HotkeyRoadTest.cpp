// The whole road of a hotkey look-up on the real X server: text copied in
// another X client, left Ctrl + C + C typed on the keyboard, the real pick
// menu program, and the answer in the program's windows.
#include "CloseProgram.h"
#include "EspeakEngine.h"
#include "MyVoice.h"
#include "Translator.h"
#include "tts.h"
#include "Form1.h"
#include "LookupAddress.h"
#include "MakeSiteResponder.h"
#include "MessageBoxes.h"
#include "Program.h"
#include "Settings.h"
#include "SiteScheme.h"
#include "SpeechMessage.h"
#include "Startup.h"
#include "TestSupport.h"
#include "WebView.h"
#include "lookup.h"
#include "platform/x11/X11Windows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;

const QString kPickMenu = QStringLiteral("HotkeyBalloon");

QString xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}


bool viewable(const QString& title, QRect* geometry = nullptr)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    bool shown = false;
    for (const auto& w : wm::x11::FindWindowsByTitle(title)) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, w.id, &a) && a.map_state == IsViewable) {
            shown = true;
            if (geometry) {
                Window child = 0;
                int x = 0, y = 0;
                XTranslateCoordinates(d, w.id, a.root, 0, 0, &x, &y, &child);
                *geometry = QRect(x, y, a.width, a.height);
            }
        }
    }
    XCloseDisplay(d);
    return shown;
}

class HotkeyRoad : public testing::Test {
protected:
    void SetUp() override
    {
        wmtest::ClearProgramSettings();
        wm::InstallSiteResponder(wm::site::MakeSiteResponder());
        wm::SetMessageBoxHandler([](QMessageBox::Icon, const QString&, QMessageBox::StandardButtons) {
            return QMessageBox::Ok;
        });
        wm::SetMessageHandler([](const QString&, wm::MessageIcon) {});
        wm::WriteIni("ayarlar", "donotshowstartup", "1");
        wm::WriteIni("ayarlar", "fromlng", "0");
        wm::WriteIni("ayarlar", "tolng", "1");
        xdotool({"mousemove", "5", "5"});
        program = std::make_unique<wm::Program>(wm::EspeakEngineFactory());
        wm::Main(program->windows(), false);
        form1 = program->form1();
        popup = static_cast<wm::lookup*>(program->Window(wm::WindowName::lookup));
        // The pop-up dictionary's page must be there before a look-up.
        wm::WebView* view = popup->WebBrowser1();
        ASSERT_TRUE(wmtest::WaitFor([&] {
            return view->LocationURL().contains(QLatin1String("searchbox.aspx")) && !view->page()->isLoading();
        }, 20s)) << view->LocationURL().toStdString();
        // The main window's first page (two seconds after the start) must not
        // replace a look-up's answer.
        wm::WebView* result = form1->WebBrowser1();
        ASSERT_TRUE(wmtest::WaitFor([&] {
            return result->LocationURL() == wm::Form1::FirstResultAddress() && !result->page()->isLoading();
        }, 20s));
        pump(300ms);
    }
    void TearDown() override
    {
        clipboardOwner.kill();
        clipboardOwner.waitForFinished(5000);
        xdotool({"keyup", "Control_L"});
        wm::CloseProgram(kPickMenu);
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wm::SetMessageBoxHandler({});
        wm::SetMessageHandler({});
        wmtest::ClearProgramSettings();
    }

    // Another X client owns the clipboard with `text`. It stays in the
    // foreground (-quiet) so that it ends with the test and keeps none of
    // this process's descriptors alive behind it.
    void copyToClipboard(const QString& text)
    {
        clipboardOwner.kill();
        clipboardOwner.waitForFinished(5000);
        clipboardOwner.start(QStringLiteral("xclip"), {"-quiet", "-i", "-selection", "clipboard"});
        clipboardOwner.write(text.toUtf8());
        clipboardOwner.closeWriteChannel();
        pump(300ms);
    }

    // Left Ctrl held, C pressed twice; the program's event loop runs meanwhile.
    void copyTwice(bool releaseBetween = false)
    {
        xdotool({"keydown", "Control_L"});
        xdotool({"key", "c"});
        pump(150ms);
        if (releaseBetween) {
            xdotool({"keyup", "Control_L"});
            pump(150ms);
            xdotool({"keydown", "Control_L"});
        }
        xdotool({"key", "c"});
        pump(150ms);
        xdotool({"keyup", "Control_L"});
    }
    void pump(std::chrono::milliseconds time) { wmtest::WaitFor([] { return false; }, time); }

    QRect waitForPickMenu(bool expectShown = true)
    {
        QRect at;
        const bool shown = wmtest::WaitFor([&] { return viewable(kPickMenu, &at); }, expectShown ? 15s : 2s);
        EXPECT_EQ(shown, expectShown);
        return at;
    }
    void click(const QRect& menu, int x, int y)
    {
        xdotool({"mousemove", QString::number(menu.x() + x), QString::number(menu.y() + y), "click", "1"});
    }
    QString resultBody()
    {
        std::optional<QString> text;
        form1->WebBrowser1()->RunScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                                        [&](const QVariant& v) { text = v.toString(); });
        wmtest::WaitFor([&] { return text.has_value(); });
        return text.value_or(QString());
    }

    QProcess clipboardOwner;
    std::unique_ptr<wm::Program> program;
    wm::Form1* form1 = nullptr;
    wm::lookup* popup = nullptr;
};

TEST_F(HotkeyRoad, LookUpDefinitionShowsTheResultForTheCopiedWord)
{
    copyToClipboard(QStringLiteral("  peace "));
    copyTwice();
    const QRect menu = waitForPickMenu();
    ASSERT_TRUE(menu.isValid());
    const QString expected = wm::BuildLookupAddress(QStringLiteral("peace"), QStringLiteral("en"), QStringLiteral("tr"));
    click(menu, 60, 42);  // "Look-Up Definition"
    ASSERT_TRUE(wmtest::WaitFor([&] { return form1->isVisible() && form1->WebBrowser1()->LocationURL() == expected; }, 15s))
        << form1->WebBrowser1()->LocationURL().toStdString();
    EXPECT_TRUE(wmtest::WaitFor([&] { return resultBody().contains(QStringLiteral("barış")); }, 10s));
    EXPECT_TRUE(wmtest::WaitFor([] { return wm::x11::FindWindowsByTitle(kPickMenu).isEmpty(); }, 5s));
    EXPECT_EQ(form1->txt, QStringLiteral("peace"));
}

TEST_F(HotkeyRoad, EscAndAClickElsewhereCloseThePickMenu)
{
    copyToClipboard(QStringLiteral("peace"));
    copyTwice();
    waitForPickMenu();
    xdotool({"key", "Escape"});
    EXPECT_TRUE(wmtest::WaitFor([] { return wm::x11::FindWindowsByTitle(kPickMenu).isEmpty(); }, 5s));

    copyTwice();
    waitForPickMenu();
    xdotool({"mousemove", "20", "20", "click", "1"});
    EXPECT_TRUE(wmtest::WaitFor([] { return wm::x11::FindWindowsByTitle(kPickMenu).isEmpty(); }, 5s));
    EXPECT_FALSE(form1->isVisible());
}

TEST_F(HotkeyRoad, ADoubleTapOfLeftCtrlShowsThePopUpDictionary)
{
    ASSERT_FALSE(popup->isVisible());
    xdotool({"key", "Control_L"});
    pump(100ms);
    xdotool({"key", "Control_L"});
    EXPECT_TRUE(wmtest::WaitFor([&] { return popup->isVisible(); }, 3s));
}

TEST_F(HotkeyRoad, ADefinitionForTwentyFiveCharactersDoesNothing)
{
    copyToClipboard(QStringLiteral("twenty-five characters..."));
    copyTwice();
    const QRect menu = waitForPickMenu();
    click(menu, 60, 42);
    pump(2s);
    EXPECT_FALSE(form1->isVisible());
    EXPECT_EQ(form1->txt.size(), 25);
}

TEST_F(HotkeyRoad, AOneCharacterCopyStartsNothingAndClosesAnOpenMenu)
{
    copyToClipboard(QStringLiteral("peace"));
    copyTwice();
    waitForPickMenu();
    copyToClipboard(QStringLiteral(" x "));
    copyTwice();
    EXPECT_TRUE(wmtest::WaitFor([] { return wm::x11::FindWindowsByTitle(kPickMenu).isEmpty(); }, 5s));
    waitForPickMenu(false);
}

TEST_F(HotkeyRoad, CtrlReleasedBetweenThePressesStartsNothing)
{
    copyToClipboard(QStringLiteral("peace"));
    copyTwice(true);
    waitForPickMenu(false);
}

TEST_F(HotkeyRoad, TranslateHandsTheTextToTheTranslator)
{
    const QString text = QStringLiteral("a sentence of more than twenty-five characters");
    copyToClipboard(text);
    copyTwice();
    const QRect menu = waitForPickMenu();
    click(menu, 60, 64);  // "Translate to >>"
    auto* translator = qobject_cast<wm::Translator*>(program->Window(QStringLiteral("Translator")));
    ASSERT_NE(translator, nullptr);
    ASSERT_TRUE(wmtest::WaitFor([&] { return translator->isVisible(); }, 10s));
    std::optional<QString> source;
    EXPECT_TRUE(wmtest::WaitFor([&] {
        std::optional<QString> value;
        bool answered = false;
        translator->WebBrowser1()->ElementValue(QStringLiteral("txtsource"), [&](std::optional<QString> v) {
            value = v;
            answered = true;
        });
        wmtest::WaitFor([&] { return answered; }, 2s);
        source = value;
        return value == text;
    }, 15s)) << source.value_or(QStringLiteral("(none)")).toStdString();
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
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER") && qEnvironmentVariableIsEmpty("CI"))
        GTEST_SKIP() << "no test sound server (scripts/start-test-audio.sh) to hear the words";
    // Each word is highlighted in turn as it is spoken.
    QStringList highlighted;
    EXPECT_TRUE(wmtest::WaitFor([&] {
        const QString selected = speech->Text1()->textCursor().selectedText();
        if (!selected.isEmpty() && (highlighted.isEmpty() || highlighted.last() != selected))
            highlighted << selected;
        return highlighted.size() >= 3;
    }, 20s)) << highlighted.join(u',').toStdString();
    EXPECT_EQ(highlighted.value(0), QStringLiteral("peace"));
    EXPECT_EQ(highlighted.value(2), QStringLiteral("quiet"));
}

}  // namespace
