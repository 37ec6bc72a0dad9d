// Pages that cannot be loaded, in the running program's windows: the loading
// box goes away and the update check ends, with the real web engine.
#include "ProgramDriver.h"
#include "TestSupport.h"
#include "app/Program.h"
#include "app/Startup.h"
#include "core/Settings.h"
#include "dictionary/LookupAddress.h"
#include "dictionary/UpdateCheck.h"
#include "ui/LoadingIndicator.h"
#include "ui/MessageBoxes.h"
#include "ui/SiteScheme.h"
#include "ui/WebView.h"
#include "windows/Form1.h"
#include "windows/Translator.h"
#include "windows/lookup.h"
#include "windows/wordsoftheday.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <memory>

#include <signal.h>

namespace {

using namespace std::chrono_literals;

// The built-in site with an update page that names a newer version.
std::shared_ptr<wmtest::SiteWithUpdatePage> makeSite()
{
    return std::make_shared<wmtest::SiteWithUpdatePage>(
        QStringLiteral("<html><body><p>wordmereversion=16</p></body></html>"));
}

class FailedPages : public testing::Test {
protected:
    void SetUp() override
    {
        // Settings are cleared before anything else so a value written by an earlier test cannot
        // reach this program's start.
        wmtest::ClearProgramSettings();
        site = makeSite();
        wm::InstallSiteResponder(site);
        // Speech-control boxes are answered Ok and never recorded, so tests that count boxes see
        // only the others. Every other box is answered No, and its text and icon are appended
        // together, so messages[i] and icons[i] always describe the same box.
        wm::SetMessageBoxHandler([this](QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons) {
            if (wmtest::IsSpeechControlBox(text))
                return QMessageBox::Ok;
            messages << text;
            icons << icon;
            return QMessageBox::No;
        });
        // This is written before the program is built, so it is already in the settings when the
        // program starts.
        wm::WriteIni("ayarlar", "donotshowstartup", "1");
        program = std::make_unique<wm::Program>(wm::SpeechEngineFactory());
        wm::Main(program->windows(), false);
    }
    void TearDown() override
    {
        // The program goes first. Flushing the deferred deletes then destroys objects queued with
        // deleteLater, so none of them lives on into the next test.
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A fresh site is put back because a test may have left a null responder installed.
        wm::InstallSiteResponder(makeSite());
        wmtest::EndQuietProgram();
    }

    wm::Form1* form1() { return program->form1(); }

    // Starts a navigation and waits until the view reports its end.
    bool completes(wm::WebView* view, const std::function<void()>& start)
    {
        // The flag lives on this stack frame. The connection is made before `start` runs, so an
        // end reported at once is not missed.
        bool complete = false;
        auto connection = QObject::connect(view, &wm::WebView::DocumentComplete, [&] { complete = true; });
        start();
        const bool done = wmtest::WaitFor([&] { return complete; }, 20s);
        // The lambda captures `complete` by reference and must not outlive this call. The result
        // is false when the view reports no end within 20 s.
        QObject::disconnect(connection);
        return done;
    }

    std::shared_ptr<wmtest::SiteWithUpdatePage> site;
    std::unique_ptr<wm::Program> program;
    QStringList messages;
    QList<QMessageBox::Icon> icons;
};

TEST_F(FailedPages, AFailedLoadHidesTheLoadingBoxOfEveryPageWindow)
{
    // A local port with nothing listening, so the navigation is refused rather than left waiting.
    // A value of 0 or below means no port was found.
    const int port = wmtest::ClosedLocalPort();
    ASSERT_GT(port, 0);
    const QString refused = QStringLiteral("http://127.0.0.1:%1/page.html").arg(port);
    struct Window {
        const char* name;
        wm::WebView* view;
        wm::LoadingIndicator* loading;
    };
    // These static_casts rely on each window name giving back that type. The four windows are then
    // checked in turn with the same steps.
    auto* popup = static_cast<wm::lookup*>(program->Window(wm::WindowName::lookup));
    auto* translator = static_cast<wm::Translator*>(program->Window(wm::WindowName::Translator));
    auto* words = static_cast<wm::wordsoftheday*>(program->Window(QStringLiteral("wordsoftheday")));
    const Window windows[] = {
        {"lookup", popup->WebBrowser1(), popup->loading()},
        {"Form1", form1()->WebBrowser1(), form1()->loading()},
        {"Translator", translator->WebBrowser1(), translator->loading()},
        {"wordsoftheday", words->WebBrowser1(), words->loading()},
    };
    // Past the start-up pages (the main window's comes two seconds in).
    ASSERT_TRUE(wmtest::WaitFor(
        [&] {
            // The main window's first result page must have finished, or it could start loading in
            // the middle of the loop and show or hide the box under a check.
            return form1()->WebBrowser1()->LocationURL() == wm::Form1::FirstResultAddress() &&
                   !form1()->WebBrowser1()->page()->isLoading();
        },
        20s));
    for (const Window& w : windows) {
        // The window's name appears in any failure message from this pass.
        SCOPED_TRACE(w.name);
        bool shownWhileLoading = false;
        // Connected after the window's own handler, which shows the box.
        auto connection =
            QObject::connect(w.view, &wm::WebView::BeforeNavigate2, [&] { shownWhileLoading = !w.loading->isHidden(); });
        // The box must have been shown when the navigation started and hidden once the refused
        // page reports its end.
        EXPECT_TRUE(completes(w.view, [&] { w.view->Navigate(refused); }));
        QObject::disconnect(connection);
        EXPECT_TRUE(shownWhileLoading);
        EXPECT_TRUE(w.loading->isHidden()) << "the box stops at a failed page";
    }
}

// The renderer under the main dictionary window dies (killed, crashed, out
// of memory): the window shows its page again and the next look-up answers.
TEST_F(FailedPages, TheMainWindowLooksUpAgainAfterItsRendererDies)
{
    wm::WebView* view = form1()->WebBrowser1();
    ASSERT_TRUE(wmtest::WaitFor(
        [&] { return view->LocationURL() == wm::Form1::FirstResultAddress() && !view->page()->isLoading(); }, 20s));
    form1()->show();
    const QString house = wm::BuildLookupAddress(QStringLiteral("house"), QStringLiteral("en"), QStringLiteral("tr"));
    form1()->ShowResult(house);
    ASSERT_EQ(wmtest::WaitForPage(view, [&](const QString& a) { return a == house; }), house);
    // The renderer's process id, which must be positive, is kept so the test can kill that process
    // and later check that a different one took over.
    const qint64 renderer = view->page()->renderProcessPid();
    ASSERT_GT(renderer, 0);

    bool again = false;
    // The flag is set by any later completed load of the same address, and it stays true once set.
    // It is connected before the kill, so a quick reload is not missed.
    auto connection = QObject::connect(view, &wm::WebView::DocumentComplete,
                                       [&](const QString& address) { again = again || address == house; });
    ASSERT_EQ(::kill(pid_t(renderer), SIGKILL), 0);
    EXPECT_TRUE(wmtest::WaitFor([&] { return again; }, 20s)) << "the page comes back";
    QObject::disconnect(connection);
    // A new process id shows the page was loaded again in a fresh renderer.
    EXPECT_NE(view->page()->renderProcessPid(), renderer);
    EXPECT_TRUE(wmtest::BodyText(view).contains(QStringLiteral("house"))) << wmtest::BodyText(view).toStdString();

    const QString water = wm::BuildLookupAddress(QStringLiteral("water"), QStringLiteral("en"), QStringLiteral("tr"));
    form1()->ShowResult(water);
    ASSERT_EQ(wmtest::WaitForPage(view, [&](const QString& a) { return a == water; }), water);
    const QString body = wmtest::BodyText(view);
    EXPECT_TRUE(body.contains(QStringLiteral("water"))) << body.toStdString();
    // The second look-up must show its own word, and not the text a dead renderer's page shows.
    EXPECT_FALSE(body.contains(QStringLiteral("This page stopped working.")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// `automatic` picks StartAutomaticCheck over CheckForUpdates. `said` says whether exactly one
// information box with the cannot-reach text is expected.
struct UnreachableCase {
    bool automatic;
    bool said;  // the user is told
};

class UnreachableUpdateSite : public FailedPages, public testing::WithParamInterface<UnreachableCase> {};

TEST_P(UnreachableUpdateSite, OnlyTheManualCheckSaysSoAndTheCheckEnds)
{
    wm::InstallSiteResponder(nullptr);  // the home site answers nothing
    wm::WebView* update = form1()->WebBrowser2();
    ASSERT_TRUE(completes(update, [&] {
        if (GetParam().automatic)
            form1()->StartAutomaticCheck();
        else
            form1()->CheckForUpdates();
    }));
    // The result is ignored: in the silent case this wait just runs out after 1 s, and in the
    // other case it gives the box time to arrive.
    wmtest::WaitFor([&] { return !messages.isEmpty(); }, 1s);
    if (GetParam().said) {
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], wm::UpdateCheck::kCannotReachText);
        EXPECT_EQ(icons[0], QMessageBox::Information);
    } else {
        EXPECT_TRUE(messages.isEmpty());
    }
    // Whichever way the check was started, none is left pending after the failed load.
    EXPECT_FALSE(form1()->autoCheckPending());
    // The main window's first page (two seconds after its start) may be on its
    // way by now; it fails as well and must not leave the box behind either.
    EXPECT_TRUE(wmtest::WaitFor([&] { return form1()->loading()->isHidden(); }, 10s));
}

// The two cases are: a manual check that is told, and an automatic check that stays silent.
INSTANTIATE_TEST_SUITE_P(Checks, UnreachableUpdateSite,
                         testing::Values(UnreachableCase{false, true}, UnreachableCase{true, false}));

TEST_F(FailedPages, AFailedAutomaticCheckLeavesTheNextManualCheckItsAnswer)
{
    wm::WebView* update = form1()->WebBrowser2();
    wm::InstallSiteResponder(nullptr);
    // The automatic check fails against the silent site and shows no box.
    ASSERT_TRUE(completes(update, [&] { form1()->StartAutomaticCheck(); }));
    EXPECT_TRUE(messages.isEmpty());

    wm::InstallSiteResponder(site);  // back on line
    ASSERT_TRUE(completes(update, [&] { form1()->CheckForUpdates(); }));
    ASSERT_TRUE(wmtest::WaitFor([&] { return !messages.isEmpty(); }, 5s));
    // The manual check after it gets exactly one box, the latest-version text, so the failed
    // automatic check neither swallowed nor replaced this answer.
    EXPECT_EQ(messages, QStringList{wm::UpdateCheck::kLatestVersionText});
}

}  // namespace
