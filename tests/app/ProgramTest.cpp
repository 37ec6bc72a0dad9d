// The program's windows working together, in process, with the real web
// engine and the built-in site.
#include "app/Program.h"
#include "../hotkeys/FakeInputDevices.h"
#include "ProgramDriver.h"
#include "TestSupport.h"
#include "app/Startup.h"
#include "controls/CommandButton.h"
#include "core/Settings.h"
#include "core/Sites.h"
#include "dictionary/LookupAddress.h"
#include "dictionary/UpdateCheck.h"
#include "hotkeys/HotkeyFlow.h"
#include "hotkeys/dx8_keyboard_mouse.h"
#include "site/learn/MyWords.h"
#include "ui/MessageBoxes.h"
#include "ui/SiteScheme.h"
#include "ui/SysTray.h"
#include "ui/WebEngineStart.h"
#include "ui/WebView.h"
#include "windows/Form1.h"
#include "windows/Translator.h"
#include "windows/frmmain.h"
#include "windows/howtouse.h"
#include "windows/lookup.h"
#include "windows/tts.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace std::chrono_literals;

struct Message {
    QMessageBox::Icon icon;
    QString text;
};

class ProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Settings are cleared first so that one test's WriteIni calls, such as donotshowstartup
        // or fromlng, never carry over into the next test.
        wmtest::ClearProgramSettings();
        // The site is kept in the fixture and shared with the responder, so a test can still
        // change what it serves, as UpdateChecks does with updatePage, after SetUp has installed
        // it.
        site = std::make_shared<wmtest::SiteWithUpdatePage>();
        wm::InstallSiteResponder(site);
        // Boxes that IsSpeechControlBox recognises are answered Ok and not recorded. Every other
        // box is appended to messages in the order shown and answered with `answer`, which is No
        // unless a test changes it.
        wm::SetMessageBoxHandler([this](QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons) {
            if (wmtest::IsSpeechControlBox(text))
                return QMessageBox::Ok;
            messages.append({icon, text});
            return answer;
        });
    }
    void TearDown() override
    {
        // The program goes first, then the deferred deletions its windows posted are delivered
        // now, so they are gone before EndQuietProgram runs rather than being left in the event
        // queue.
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wmtest::EndQuietProgram();
    }

    // With `ownKeyboard` the input engine reads the keys key() sends
    // instead of the desktop's.
    void startNormally(bool ownKeyboard = false)
    {
        // With donotshowstartup at 1, Main skips the first-run help window and goes to the start
        // menu; FirstRunHelpContinuesIntoTheNormalStartAndRemembersTheBox shows the other path.
        wm::WriteIni("ayarlar", "donotshowstartup", "1");
        program = std::make_unique<wm::Program>(wm::SpeechEngineFactory());
        if (ownKeyboard) {
            // The device factory is installed after the Program exists but before Main runs. The
            // lambda keeps a raw pointer to the device it hands over, so key() can drive it after
            // ownership has moved.
            wm::dx8_keyboard_mouse::SetDesktopDevices([this] {
                auto devices = std::make_unique<FakeInputDevices>();
                keyboard = devices.get();
                return devices;
            });
        }
        wm::Main(program->windows(), false);
    }
    // A key going down or up, as the keyboard device reports it (its code,
    // and the keys held down after it).
    void key(int code, bool down)
    {
        // A fatal assertion inside a void helper returns from key() only, so the calling test goes
        // on after reporting that startNormally(true) was not used.
        ASSERT_NE(keyboard, nullptr);
        // state holds the keys still down after this event, and keyboardReads queues the single
        // change. For example, key(kLeftCtrl, true) sets state[29] to kKeyPressed and queues {29,
        // kKeyPressed}, then notify tells the engine the keyboard has data.
        keyboard->state[std::size_t(code)] = down ? wm::kKeyPressed : 0;
        keyboard->keyboardReads.push_back({{quint32(code), down ? wm::kKeyPressed : 0u}});
        keyboard->notify(wm::InputDevice::Keyboard);
    }
    // Key codes as the keyboard device reports them, passed straight to key().
    static constexpr int kLeftCtrl = 29;
    static constexpr int kC = 46;
    wm::Form1* form1() { return program->form1(); }
    // Window returns a base pointer; the cast relies on the window registered as
    // WindowName::lookup being a wm::lookup, and likewise for frmmain below.
    wm::lookup* popup() { return static_cast<wm::lookup*>(program->Window(wm::WindowName::lookup)); }
    wm::frmmain* startMenu() { return static_cast<wm::frmmain*>(program->Window(wm::WindowName::frmmain)); }

    std::shared_ptr<wmtest::SiteWithUpdatePage> site;
    std::unique_ptr<wm::Program> program;
    // This stays null unless startNormally(true) ran.
    FakeInputDevices* keyboard = nullptr;  // owned by the main window's input engine
    QList<Message> messages;
    QMessageBox::StandardButton answer = QMessageBox::No;
};

TEST_F(ProgramTest, AWordLookedUpInThePopUpDictionaryIsAnsweredInTheMainWindow)
{
    // With these two settings the look-up below is expected at the address built for "en" to "tr".
    wm::WriteIni("ayarlar", "fromlng", "0");
    wm::WriteIni("ayarlar", "tolng", "1");
    startNormally();
    // The main window's first page comes two seconds after the start: the
    // look-up must come after it, not be replaced by it.
    wm::WebView* result = form1()->WebBrowser1();
    ASSERT_TRUE(wmtest::WaitFor(
        [&] { return result->LocationURL() == wm::Form1::FirstResultAddress() && !result->page()->isLoading(); }, 20s));
    wm::WebView* search = popup()->WebBrowser1();
    // The page may have loaded already while the windows were being made.
    ASSERT_TRUE(wmtest::WaitFor(
        [&] { return search->LocationURL().contains(QLatin1String("searchbox.aspx")) && !search->page()->isLoading(); },
        20s));
    // The main window is loaded but stays hidden until a look-up is answered in it.
    ASSERT_FALSE(form1()->isVisible());

    // The text box is filled, and then the page's own lookup() script is run through a javascript:
    // address, as a click on the page would run it.
    search->SetElementValue(QStringLiteral("txtSearch"), QStringLiteral("peace"));
    search->Navigate(QStringLiteral("javascript:lookup();void(0);"));
    const QString expected = wm::BuildLookupAddress(QStringLiteral("peace"), QStringLiteral("en"), QStringLiteral("tr"));
    const QString shown = wmtest::WaitForPage(form1()->WebBrowser1(), [&](const QString& a) { return a == expected; });
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(form1()->isVisible());
    EXPECT_TRUE(wmtest::BodyText(form1()->WebBrowser1()).contains(QStringLiteral("barış")));
    EXPECT_TRUE(search->LocationURL().contains(QLatin1String("searchbox.aspx"))) << "the pop-up stays on its page";
    // The default "missing" tells an unwritten key apart from a written one.
    EXPECT_EQ(wm::ReadIni("ayarlar", "currentdictype", "missing"), QStringLiteral("enen"));

    // The user looked "peace" up once; the first page, shown by the program
    // on its own, did not count.
    wm::site::MyWords myWords(wm::site::MyWords::UserPath());
    const auto words = myWords.list();
    ASSERT_TRUE(words.has_value());
    ASSERT_EQ(words->size(), 1u);
    EXPECT_EQ(words->front().word, QStringLiteral("peace"));
    EXPECT_EQ(words->front().count, 1);
}

TEST_F(ProgramTest, AResultLinkWithoutTheMarkerIsOpenedAgainWithIt)
{
    startNormally();
    wm::WebView* result = form1()->WebBrowser1();
    // After the main window's own first page, which would replace this one.
    ASSERT_TRUE(wmtest::WaitFor(
        [&] { return result->LocationURL() == wm::Form1::FirstResultAddress() && !result->page()->isLoading(); }, 20s));
    // The address lacks the lng parameter. The test expects the view to end on the same address
    // with "&lng=1" added: ...word=house becomes ...word=house&lng=1.
    result->Navigate(wm::HomeSite() + QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-en&word=house"));
    const QString done = wmtest::WaitForPage(result, [](const QString& a) { return a.contains(QLatin1String("house")); });
    EXPECT_EQ(done, wm::HomeSite() + QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-en&word=house&lng=1"));
}

// Records the start menu's paints and the views' first navigations, in order.
class StartLog : public QObject {
public:
    explicit StartLog(QWidget* startMenu) { startMenu->installEventFilter(this); }
    void watch(wm::WebView* view, const QString& name)
    {
        // Both signals add the same name, and add() keeps only the first entry for each name, so a
        // view appears once, at whichever event came first.
        connect(view, &wm::WebView::BeforeNavigate2, this, [this, name] { add(name); });
        connect(view, &wm::WebView::DocumentComplete, this, [this, name] { add(name); });
    }
    QStringList log;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            add(QStringLiteral("paint"));
        // Returning false lets the paint still reach the start menu.
        return false;
    }

private:
    void add(const QString& entry)
    {
        if (!log.contains(entry))
            log << entry;
    }
};

TEST_F(ProgramTest, TheStartMenuIsDrawnBeforeTheWebEngineStartsAndThePagesLoadRightAfter)
{
    startNormally();
    // Main has returned; nothing has been drawn yet.
    ASSERT_TRUE(startMenu()->isVisible());
    auto* speech = static_cast<wm::tts*>(program->Window(wm::WindowName::tts));
    auto* translator = static_cast<wm::Translator*>(program->Window(wm::WindowName::Translator));
    const QList<std::pair<QString, wm::WebView*>> views{{"tts", speech->WebBrowser1()},
                                                        {"Translator", translator->WebBrowser1()},
                                                        {"Form1", form1()->WebBrowser1()},
                                                        {"lookup", popup()->WebBrowser1()}};
    // Right after Main the web engine is still held, and no view has a page yet.
    EXPECT_TRUE(wm::WebEngineHeld());
    StartLog start(startMenu());
    for (const auto& [name, view] : views) {
        EXPECT_FALSE(view->HasPage()) << name.toStdString();
        start.watch(view, name);
    }
    // WebBrowser2 is not watched; it must stay without a page for the whole test.
    EXPECT_FALSE(form1()->WebBrowser2()->HasPage());

    ASSERT_TRUE(wmtest::WaitFor(
        [&] { return std::all_of(views.begin(), views.end(), [](const auto& v) { return v.second->HasPage(); }); }));
    // Five entries means "paint" plus each of the four view names. "paint" coming first means the
    // start menu was drawn before any view's first navigation event.
    ASSERT_TRUE(wmtest::WaitFor([&] { return start.log.size() == 5; }, 20s)) << start.log.join(u' ').toStdString();
    EXPECT_EQ(start.log.first(), QStringLiteral("paint")) << start.log.join(u' ').toStdString();
    // Their pages as the windows' load steps ask for them.
    EXPECT_TRUE(wmtest::WaitFor([&] { return popup()->WebBrowser1()->LocationURL().contains("searchbox.aspx"); }, 20s));
    EXPECT_TRUE(
        wmtest::WaitFor([&] { return form1()->WebBrowser1()->LocationURL() == wm::Form1::FirstResultAddress(); }, 20s));
    // The update check's view is used only by the check, ten seconds on.
    EXPECT_FALSE(form1()->WebBrowser2()->HasPage());
}

TEST_F(ProgramTest, TheFirstResultPageShowsPeaceTwoSecondsAfterStart)
{
    startNormally();
    wm::WebView* result = form1()->WebBrowser1();
    // On failure, the address the view ended on is printed.
    EXPECT_TRUE(wmtest::WaitFor(
        [&] { return result->LocationURL() == wm::Form1::FirstResultAddress() && !result->page()->isLoading(); }, 20s))
        << result->LocationURL().toStdString();
}

// page is what the site serves as the update page; automatic chooses StartAutomaticCheck over
// CheckForUpdates.
struct UpdateCase {
    const char* page;
    bool automatic;
    std::optional<QMessageBox::Icon> icon;  // the message shown, if any
};

// This reuses ProgramTest's SetUp and TearDown for each UpdateCase.
class UpdateChecks : public ProgramTest, public testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateChecks, SpeakOnlyWhenTheyShould)
{
    site->updatePage = QString::fromUtf8(GetParam().page);
    startNormally();
    wm::WebView* updateView = form1()->WebBrowser2();
    bool complete = false;
    // The connection is made before the check starts, so the completion of the update page cannot
    // be missed.
    QObject::connect(updateView, &wm::WebView::DocumentComplete, [&] { complete = true; });
    if (GetParam().automatic)
        form1()->StartAutomaticCheck();
    else
        form1()->CheckForUpdates();
    ASSERT_TRUE(wmtest::WaitFor([&] { return complete; }, 20s));
    // The result of this wait is not checked. It only gives a message up to one second to appear
    // after the page completes, since in the silent cases no message is the expected outcome.
    wmtest::WaitFor([&] { return !messages.isEmpty(); }, 1s);
    if (!GetParam().icon) {
        EXPECT_TRUE(messages.isEmpty());
        return;
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].icon, *GetParam().icon);
    // A Question must carry kNewVersionText and an Information box kLatestVersionText.
    EXPECT_EQ(messages[0].text, *GetParam().icon == QMessageBox::Question ? wm::UpdateCheck::kNewVersionText
                                                                          : wm::UpdateCheck::kLatestVersionText);
    // Once a message has been shown, no automatic check is left pending.
    EXPECT_FALSE(form1()->autoCheckPending());
}

// "wordmereversion=17" asks a Question whether the check is automatic or not. The upper-case "=16"
// page informs only when the check is asked for by hand and is silent when automatic. A page with
// no marker is silent both ways.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateChecks,
                         testing::Values(UpdateCase{"<p>wordmereversion=17</p>", false, QMessageBox::Question},
                                         UpdateCase{"<p>wordmereversion=17</p>", true, QMessageBox::Question},
                                         UpdateCase{"<p>WORDMEREVERSION=16</p>", false, QMessageBox::Information},
                                         UpdateCase{"<p>WORDMEREVERSION=16</p>", true, std::nullopt},
                                         UpdateCase{"<p>nothing</p>", false, std::nullopt},
                                         UpdateCase{"<p>nothing</p>", true, std::nullopt}));

TEST_F(ProgramTest, TrayAndMenuStayShutWhileCtrlIsHeld)
{
    startNormally(true);
    wm::Form1* form = form1();
    key(kLeftCtrl, true);
    // This confirms that the fake key reached the form's Ctrl state before the tray is tested.
    ASSERT_TRUE(form->isCTRLpressed());
    form->HandleTrayMessage(wm::TrayLeftDown);
    EXPECT_FALSE(popup()->isVisible());
    // While Ctrl is held, neither the tray's right-button message nor any of the three windows'
    // OpenMenu calls may show mnmenu.
    form->HandleTrayMessage(wm::TrayRightUp);
    form->OpenMenu(QPoint(10, 10));
    startMenu()->OpenMenu(QPoint(10, 10));
    popup()->OpenMenu(QPoint(10, 10));
    EXPECT_FALSE(form->mnmenu()->isVisible());

    key(kLeftCtrl, false);
    ASSERT_FALSE(form->isCTRLpressed());
    // After the release, only TrayLeftDown shows the pop-up and TrayRightUp shows the menu.
    form->HandleTrayMessage(wm::TrayLeftUp);
    EXPECT_FALSE(popup()->isVisible()) << "other tray messages do nothing";
    form->HandleTrayMessage(wm::TrayLeftDown);
    EXPECT_TRUE(popup()->isVisible());
    form->HandleTrayMessage(wm::TrayRightUp);
    EXPECT_TRUE(form->mnmenu()->isVisible());
    // This closes the menu the test opened.
    form->mnmenu()->hide();
}

TEST_F(ProgramTest, TheHotkeyFlowAloneKeepsTheCopiedTextAndTheCtrlState)
{
    startNormally(true);
    wm::Form1* form = form1();
    const wm::HotkeyFlow* flow = form->hotkeys();
    ASSERT_NE(flow, nullptr);
    // The form and the program both report the Ctrl state that the flow holds, as the checks below
    // compare all three.
    EXPECT_FALSE(program->IsCTRLPressed());

    key(kLeftCtrl, true);
    EXPECT_TRUE(flow->isCTRLpressed());
    EXPECT_TRUE(form->isCTRLpressed());
    EXPECT_TRUE(program->IsCTRLPressed());
    startMenu()->OpenMenu(QPoint(10, 10));
    EXPECT_FALSE(form->mnmenu()->isVisible()) << "the start menu asks the program, which asks the flow";

    // C twice with left Ctrl held: the second takes the copied text.
    QGuiApplication::clipboard()->setText(QStringLiteral("  harbour \n"));
    // C goes down, up and down again while state still has left Ctrl pressed; the second down
    // takes the copied text.
    key(kC, true);
    key(kC, false);
    key(kC, true);
    EXPECT_EQ(flow->txt(), QStringLiteral("harbour"));
    EXPECT_EQ(form->txt(), QStringLiteral("harbour"));
    // Ctrl is still in the device state, but the flow clears its Ctrl flag once another key goes
    // down.
    EXPECT_FALSE(form->isCTRLpressed()) << "another key went down";
    EXPECT_FALSE(program->IsCTRLPressed());
    // Both keys are released so the fake device ends with nothing held.
    key(kC, false);
    key(kLeftCtrl, false);

    startMenu()->OpenMenu(QPoint(10, 10));
    EXPECT_TRUE(form->mnmenu()->isVisible());
    form->mnmenu()->hide();
}

TEST_F(ProgramTest, TheMainMenuHoldsEveryEntryInOrder)
{
    startNormally();
    QStringList names;
    for (QAction* action : form1()->mnmenu()->actions())
        names << action->objectName();
    // These are 18 object names, in menu order.
    EXPECT_EQ(names, (QStringList{"mnabout", "mnhelp", "mncheckforupdate", "mnhomepage", "mnaa", "mnonlinetools", "bbhhyy",
                                  "mnnnhaberokuyucu", "mnflashcards1", "mnprogress", "mndictionaries", "mnwordsoftheday",
                                  "mntexttospeech", "mntranslator", "mndictionary", "mnmain", "mna1", "mnexit"}));
    QAction* exit = form1()->mnmenu()->actions().last();
    EXPECT_EQ(exit->text(), QStringLiteral("Exit to Windows -->> Kapat"));
    // Index 5 is mnonlinetools, whose submenu holds 8 actions.
    QMenu* tools = form1()->mnmenu()->actions().at(5)->menu();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->actions().size(), 8);
}

TEST_F(ProgramTest, SpeakWithoutASelectionSaysSoAndChangesNoButton)
{
    startNormally();
    wm::Form1* form = form1();
    // The wait is for the first result page (word=peace) to finish loading, so the speak button
    // acts on a loaded page with nothing selected.
    ASSERT_TRUE(wmtest::WaitFor(
        [&] {
            return form->WebBrowser1()->LocationURL().contains(QLatin1String("word=peace")) &&
                   !form->WebBrowser1()->page()->isLoading();
        },
        20s));
    form->ClickSpeakButton(0);
    // The message may come after ClickSpeakButton returns, so the test waits for it.
    ASSERT_TRUE(wmtest::WaitFor([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages[0].text, QStringLiteral("Select text to Speak / Telaffuz icin once text secmelisiniz."));
    EXPECT_EQ(messages[0].icon, QMessageBox::Information);
    // Afterwards button 0 is enabled and buttons 1 and 2 are disabled.
    EXPECT_TRUE(form->CommandButton1(0)->Enabled());
    EXPECT_FALSE(form->CommandButton1(1)->Enabled());
    EXPECT_FALSE(form->CommandButton1(2)->Enabled());
}

TEST_F(ProgramTest, StartMenuButtonsOpenTheirWindowAndHideTheMenu)
{
    startNormally();
    wm::frmmain* menu = startMenu();
    EXPECT_EQ(menu->Button(1)->ToolTipT(), QStringLiteral("Multilingual Translator, (57 Languages)"));
    // Button 2's tooltip is its caption.
    EXPECT_EQ(menu->Button(2)->ToolTipT(), menu->Button(2)->Caption());
    EXPECT_EQ(menu->Button(0)->ToolTipT(),
              QStringLiteral("News Reader, Podcast Player,  Video Lessons, VOA Special English"));
    menu->ClickButton(2);
    EXPECT_TRUE(popup()->isVisible());
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(ProgramTest, HelpFromTheStartMenuCannotContinue)
{
    startNormally();
    startMenu()->OpenHelp();
    auto* help = static_cast<wm::howtouse*>(program->Window(wm::WindowName::howtouse));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // Opened from the start menu, the help window's Command1 is disabled, unlike in the first-run
    // start below.
    EXPECT_FALSE(help->Command1()->isEnabled());
}

TEST_F(ProgramTest, FirstRunHelpContinuesIntoTheNormalStartAndRemembersTheBox)
{
    // startNormally is not used: SetUp cleared the settings, so donotshowstartup is unset and Main
    // opens the help window.
    program = std::make_unique<wm::Program>(wm::SpeechEngineFactory());
    wm::Main(program->windows(), false);
    auto* help = static_cast<wm::howtouse*>(program->Window(wm::WindowName::howtouse));
    ASSERT_TRUE(help->isVisible());
    EXPECT_FALSE(help->Check1()->isChecked());
    EXPECT_TRUE(help->Command1()->isEnabled());
    help->Check1()->click();
    // Ticking Check1 writes donotshowstartup=1 at once, before Command1 is clicked.
    EXPECT_EQ(wm::ReadIni("ayarlar", "donotshowstartup", "missing"), QStringLiteral("1"));
    help->Command1()->click();
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(startMenu()->isVisible());
    // Continuing loads Form1 but leaves it hidden, with the start menu shown.
    EXPECT_TRUE(program->windows().IsLoaded(wm::WindowName::Form1));
    EXPECT_FALSE(form1()->isVisible());
}

TEST_F(ProgramTest, ExitUnloadsEveryWindowAndRemovesTheTrayIcon)
{
    startNormally();
    EXPECT_TRUE(wm::SysTray::instance().shown());
    EXPECT_EQ(wm::SysTray::instance().tip(), QStringLiteral("Wordmere - Multilingual Dictionary"));
    // TearDown still resets the program after Exit has unloaded its windows.
    program->Exit();
    EXPECT_FALSE(wm::SysTray::instance().shown());
    EXPECT_TRUE(program->windows().LoadedWindows().isEmpty());
}

}  // namespace
