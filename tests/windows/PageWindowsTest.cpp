// The page windows with the real web engine and the built-in site: the
// translator, words of the day and the online tool windows, alone and as the
// running program opens them.
#include "ProgramDriver.h"
#include "TestSupport.h"
#include "app/Program.h"
#include "app/Startup.h"
#include "core/Settings.h"
#include "core/Sites.h"
#include "ui/LoadingIndicator.h"
#include "ui/MessageBoxes.h"
#include "ui/SiteScheme.h"
#include "ui/WebView.h"
#include "windows/Form1.h"
#include "windows/NewsReader.h"
#include "windows/Translator.h"
#include "windows/flashcards.h"
#include "windows/frmmain.h"
#include "windows/wordgame.h"
#include "windows/wordsoftheday.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWebEngineLoadingInfo>
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

namespace {

using namespace std::chrono_literals;

// Each test runs between StartQuietProgram and EndQuietProgram. Windows made through make are
// owned here, and program is set only by the fixtures that start the whole program.
class PageWindowsTest : public testing::Test {
protected:
    void SetUp() override { wmtest::StartQuietProgram(); }
    // The program is reset before the windows vector is cleared. The posted DeferredDelete events
    // are then sent, so objects scheduled with deleteLater during the test are destroyed before
    // EndQuietProgram runs.
    void TearDown() override
    {
        program.reset();
        windows.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wmtest::EndQuietProgram();
    }

    // Creates a W with no parent and hands it to the windows vector. The returned raw pointer
    // stays valid until TearDown clears that vector.
    template <class W>
    W* make()
    {
        auto* window = new W;
        windows.emplace_back(window);
        return window;
    }

    // Returns what WaitForPage returns. The tests compare it with a page address and treat an
    // empty result as no matching page.
    static QString waitForPageContaining(wm::WebView* view, const QString& part)
    {
        return wmtest::WaitForPage(view, [part](const QString& a) { return a.contains(part); });
    }
    // RunScript answers through a callback, so this spins until the result arrives or the default
    // WaitFor timeout passes. If no answer comes, an invalid QVariant is returned and the caller's
    // comparison fails on it.
    static QVariant evaluate(wm::WebView* view, const QString& script)
    {
        std::optional<QVariant> result;
        view->RunScript(script, [&](const QVariant& v) { result = v; });
        wmtest::WaitFor([&] { return result.has_value(); });
        return result.value_or(QVariant());
    }
    // answered is kept apart from read because a nullopt answer (no element with that id) is still
    // an answer. Both nullopt and no answer give "<no element>", which can never be mistaken for
    // an empty box's value.
    static QString value(wm::WebView* view, const char* id)
    {
        std::optional<QString> read;
        bool answered = false;
        view->ElementValue(QString::fromLatin1(id), [&](const std::optional<QString>& v) {
            read = v;
            answered = true;
        });
        wmtest::WaitFor([&] { return answered; });
        return read.value_or(QStringLiteral("<no element>"));
    }

    // Destroyed in TearDown after program has been reset.
    std::vector<std::unique_ptr<QWidget>> windows;
    std::unique_ptr<wm::Program> program;
};

// --- Translator -----------------------------------------------------------

TEST_F(PageWindowsTest, TranslateBeforeThePageLoadedFillsTheSourceBoxOnceItHas)
{
    auto* translator = make<wm::Translator>();
    // The text mixes quotes, a backslash, a closing textarea tag, a script tag and non-ASCII
    // letters. The source box must show it character for character, not as markup.
    const QString text = QStringLiteral("He said \"good\" morning\\ </textarea><script>x()</script> 'çok'");
    // The page is still loading here, so the window must keep the text (KeptText) and show itself
    // at once.
    translator->Translate(text);
    EXPECT_TRUE(translator->isVisible());
    EXPECT_EQ(translator->KeptText(), text);

    const QString done = waitForPageContaining(translator->WebBrowser1(), QStringLiteral("translator.aspx"));
    ASSERT_EQ(done, wm::Translator::PageAddress());
    // Once the page has loaded, the kept text has been written into the source box, and the old
    // result is cleared.
    EXPECT_EQ(value(translator->WebBrowser1(), "txtsource"), text);
    EXPECT_EQ(value(translator->WebBrowser1(), "txtresult"), QString());
    EXPECT_FALSE(translator->loading()->isVisible());
    EXPECT_EQ(evaluate(translator->WebBrowser1(), QStringLiteral("document.body.getAttribute('scroll')")).toString(),
              QStringLiteral("no"));
}

TEST_F(PageWindowsTest, TranslateOnALoadedPageReplacesTheTextAndEveryReloadKeepsTheLatest)
{
    auto* translator = make<wm::Translator>();
    wm::WebView* view = translator->WebBrowser1();
    ASSERT_FALSE(waitForPageContaining(view, QStringLiteral("translator.aspx")).isEmpty());
    EXPECT_EQ(value(view, "txtsource"), QString()) << "nothing handed over yet";
    EXPECT_FALSE(translator->isVisible()) << "loading the page does not show the window";

    // A stale result is planted so the test can see Translate clear it.
    view->SetElementValue(QStringLiteral("txtresult"), QStringLiteral("an old translation"));
    translator->Translate(QStringLiteral("first"));
    EXPECT_EQ(value(view, "txtsource"), QStringLiteral("first"));
    EXPECT_EQ(value(view, "txtresult"), QString());

    // After the second Translate, the user's typing and a Refresh, the reloaded page gets the last
    // handed-over text ("second"), not the typed one, and an empty result.
    translator->Translate(QStringLiteral("second"));
    view->SetElementValue(QStringLiteral("txtsource"), QStringLiteral("typed by the user"));
    view->SetElementValue(QStringLiteral("txtresult"), QStringLiteral("its translation"));
    view->Refresh();
    ASSERT_FALSE(waitForPageContaining(view, QStringLiteral("translator.aspx")).isEmpty());
    EXPECT_EQ(value(view, "txtsource"), QStringLiteral("second"));
    EXPECT_EQ(value(view, "txtresult"), QString());
}

TEST_F(PageWindowsTest, ALinkToAResultPageInsideTheTranslatorGetsTheMarker)
{
    auto* translator = make<wm::Translator>();
    wm::WebView* view = translator->WebBrowser1();
    ASSERT_FALSE(waitForPageContaining(view, QStringLiteral("translator.aspx")).isEmpty());

    QStringList requested;
    // Records every address that BeforeNavigate2 reports, in order.
    QObject::connect(view, &wm::WebView::BeforeNavigate2, [&](const QString& address, bool*) { requested << address; });
    evaluate(view, QStringLiteral("var a=document.createElement('a');a.id='wordlink';"
                                  "a.href='popupdic.aspx?dic=en-en&word=house';a.textContent='house';"
                                  "document.body.appendChild(a);a.click();true"));
    const QString done = waitForPageContaining(view, QStringLiteral("popupdic.aspx"));
    const QString expected = wm::HomeSite() + QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-en&word=house&lng=1");
    EXPECT_EQ(done, expected);
    // Two navigations are expected. First the relative link is resolved against the home site.
    // Then the same address is requested again with "&lng=1" appended, and that marked address is
    // where loading ends.
    ASSERT_EQ(requested.size(), 2) << requested.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(requested[0], wm::HomeSite() + QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-en&word=house"));
    EXPECT_EQ(requested[1], expected);
}

TEST_F(PageWindowsTest, TheLoadingBoxShowsUntilThePageHasLoaded)
{
    auto* translator = make<wm::Translator>();
    translator->show();
    wm::WebView* view = translator->WebBrowser1();
    ASSERT_FALSE(waitForPageContaining(view, QStringLiteral("translator.aspx")).isEmpty());
    EXPECT_FALSE(translator->loading()->isVisible());

    QStringList shownAt;
    QObject::connect(view, &wm::WebView::BeforeNavigate2, [&](const QString& address, bool*) {
        // about:blank is ignored here, so the box shown by hand below survives it.
        if (address == QLatin1String("about:blank"))
            return;
        if (translator->loading()->isVisible())
            shownAt << address;
        // Hiding after each recorded address means a later navigation is only recorded if the box
        // is visible again.
        translator->loading()->hide();  // so that the next navigation has to show it again
    });
    // The box is shown by hand before the blank page, to check that the blank page's load does not
    // hide it.
    translator->loading()->show();
    view->Navigate(QStringLiteral("about:blank"));
    ASSERT_FALSE(wmtest::WaitForPage(view, [](const QString& a) { return a == QLatin1String("about:blank"); }).isEmpty());
    EXPECT_TRUE(translator->loading()->isVisible()) << "about:blank does not end the loading";
    view->Navigate(wm::Translator::PageAddress());
    ASSERT_FALSE(waitForPageContaining(view, QStringLiteral("translator.aspx")).isEmpty());
    EXPECT_FALSE(translator->loading()->isVisible());
    // Only the translator page's navigation found the box visible, and that page's load then hid
    // it.
    EXPECT_EQ(shownAt, QStringList{wm::Translator::PageAddress()});
}

// At start-up the engine is slow: the window's page may be asked for while
// its first "about:blank" is still loading. The page must still end the
// loading, in a window that is loaded hidden and shown later, as the
// program's start does.
TEST_F(PageWindowsTest, ThePageEndsTheLoadingAlsoWhenAskedForWhileTheBlankPageStillLoads)
{
    // Three rounds with fresh windows, since the race between the blank page and the page request
    // may fall either way.
    for (int round = 0; round < 3; ++round) {
        auto* translator = make<wm::Translator>();
        translator->hide();
        wm::WebView* view = translator->WebBrowser1();
        translator->Timer1()->stop();
        bool asked = false;
        // The hook fires on the first load start of about:blank and asks for the translator page
        // while the blank page is still loading.
        QObject::connect(view->page(), &QWebEnginePage::loadingChanged, view, [&](const QWebEngineLoadingInfo& info) {
            if (!asked && info.status() == QWebEngineLoadingInfo::LoadStartedStatus &&
                info.url() == QUrl(QStringLiteral("about:blank"))) {
                asked = true;
                view->Navigate(wm::Translator::PageAddress());
            }
        });
        // If the hook never fired within 10 s, the page is requested directly. That round then
        // tests only the ordinary path.
        if (!wmtest::WaitFor([&] { return asked; }, 10s)) {
            // The blank page had loaded before the hook was in place: ask now.
            asked = true;
            view->Navigate(wm::Translator::PageAddress());
        }
        // Both conditions are needed: LocationURL may already name the page before the document
        // has finished loading.
        ASSERT_TRUE(wmtest::WaitFor(
            [&] {
                return view->LocationURL() == wm::Translator::PageAddress() &&
                       evaluate(view, QStringLiteral("document.readyState")).toString() == QLatin1String("complete");
            },
            20s));
        EXPECT_TRUE(wmtest::WaitFor([&] { return translator->loading()->isHidden(); }, 5s)) << "round " << round;
        // The body's scroll attribute set to "no" is the sign that the page's completion step ran,
        // not merely that loading stopped.
        EXPECT_TRUE(wmtest::WaitFor(
            [&] {
                return evaluate(view, QStringLiteral("document.body.getAttribute('scroll')")).toString() ==
                       QLatin1String("no");
            },
            2s))
            << "the page's completion ran: round " << round;
        // Showing, hiding and showing again must not bring back the box in a window that finished
        // loading while hidden.
        translator->show();
        EXPECT_FALSE(translator->loading()->isVisible()) << "round " << round;
        translator->hide();
        translator->show();
        EXPECT_FALSE(translator->loading()->isVisible()) << "round " << round;
    }
}

// The page cannot scroll (its body's scroll is "no") and the frame runs past
// the window's container, so everything of the page must lie in the part of
// the view that the user sees, at the window's design size.
TEST_F(PageWindowsTest, TheTranslatorPageFitsTheVisiblePartOfItsFrame)
{
    auto* translator = make<wm::Translator>();
    translator->show();
    // 610 × 480 is the window's design size, which the visible rectangle below is measured
    // against.
    ASSERT_EQ(translator->size(), QSize(610, 480));
    wm::WebView* view = translator->WebBrowser1();
    ASSERT_FALSE(waitForPageContaining(view, QStringLiteral("translator.aspx")).isEmpty());
    // 400 letters with no spaces cannot wrap at word breaks, so they test that a long text stays
    // in its box.
    translator->Translate(QString(400, u'w'));  // a long text stays in its box

    // VisiblePageRect is the part of the view the user actually sees. It is narrower than the view
    // because the frame is clipped at the right.
    const QRect visible = translator->VisiblePageRect();
    EXPECT_LT(visible.width(), view->width()) << "the frame is clipped at the right, as designed";
    EXPECT_GT(visible.width(), 500);
    EXPECT_GT(visible.height(), 400);
    // The extent of the page's content, and of every element in it, in the
    // view's coordinates (the page's zoom is 1).
    const QVariantList extent =
        evaluate(view, QStringLiteral("(function(){var b=document.body,r=b.offsetLeft+b.scrollWidth,"
                                      "d=b.offsetTop+b.scrollHeight;var all=b.querySelectorAll('*');"
                                      "for(var i=0;i<all.length;i++){var c=all[i].getBoundingClientRect();"
                                      "if(c.width&&c.height){r=Math.max(r,c.right);d=Math.max(d,c.bottom);}}"
                                      "return [Math.ceil(r),Math.ceil(d)];})()"))
            .toList();
    ASSERT_EQ(extent.size(), 2);
    // QRect::right() is left + width - 1. So for a visible area at x 0 and 560 wide, right() is
    // 559 and the content may reach at most x 560.
    EXPECT_LE(extent[0].toInt(), visible.right() + 1) << "visible " << visible.width() << " wide";
    EXPECT_LE(extent[1].toInt(), visible.bottom() + 1) << "visible " << visible.height() << " high";
    // Each control's own rectangle must also lie wholly inside the visible area, not just the
    // page's overall extent.
    for (const char* id : {"txtsource", "txtresult", "btnTranslate", "lngtarget"}) {
        const QVariantList box =
            evaluate(view, QStringLiteral("(function(){var c=document.getElementById('%1').getBoundingClientRect();"
                                          "return [c.left,c.top,c.right,c.bottom];})()")
                               .arg(QString::fromLatin1(id)))
                .toList();
        ASSERT_EQ(box.size(), 4) << id;
        const QRectF element(QPointF(box[0].toDouble(), box[1].toDouble()), QPointF(box[2].toDouble(), box[3].toDouble()));
        EXPECT_TRUE(QRectF(visible).contains(element)) << id << " lies outside what the frame shows";
    }
    EXPECT_EQ(evaluate(view, QStringLiteral("document.body.getAttribute('scroll')")).toString(), QStringLiteral("no"));
}

// --- Words of the day -----------------------------------------------------

struct CheckCase {
    // The text written to the settings key before the window is made. nullptr leaves the key
    // absent.
    const char* stored;  // nullptr: no key
    bool checked;
};

class WordsOfTheDaySetting : public PageWindowsTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(WordsOfTheDaySetting, IsReadIntoTheHiddenCheckBox)
{
    // The key is written only for non-null cases, so the nullptr case reads a missing key.
    if (GetParam().stored)
        wm::WriteIni("ayarlar", "donotshowstartupwordoftheday", GetParam().stored);
    auto* words = make<wm::wordsoftheday>();
    // The setting is read while the window is constructed, before it is shown.
    EXPECT_EQ(words->Check1()->isChecked(), GetParam().checked);
    words->show();
    EXPECT_FALSE(words->Check1()->isVisible());
    EXPECT_FALSE(words->Command1()->isVisible());
    // Toggling the hidden box must leave the stored value as it was: the window only reads the
    // key.
    words->Check1()->setChecked(!GetParam().checked);
    EXPECT_EQ(wm::ReadIni("ayarlar", "donotshowstartupwordoftheday", "<missing>"),
              QString::fromLatin1(GetParam().stored ? GetParam().stored : "<missing>"))
        << "nothing writes the key";
}

// The cases show which stored texts check the box: "1" and "1x" do, while "0", "abc" and a missing
// key do not.
INSTANTIATE_TEST_SUITE_P(Values, WordsOfTheDaySetting,
                         testing::Values(CheckCase{nullptr, false}, CheckCase{"0", false}, CheckCase{"1", true},
                                         CheckCase{"abc", false}, CheckCase{"1x", true}));

TEST_F(PageWindowsTest, WordsOfTheDayLoadsItsPageAndKeepsItWhenClosed)
{
    auto* words = make<wm::wordsoftheday>();
    words->show();
    const QString done = waitForPageContaining(words->WebBrowser1(), QStringLiteral("wordofthedayscript"));
    EXPECT_EQ(done, wm::wordsoftheday::PageAddress());
    EXPECT_FALSE(words->loading()->isVisible());
    EXPECT_EQ(evaluate(words->WebBrowser1(), QStringLiteral("!!document.getElementById('wordsoftheday')")).toBool(), true);
    words->hide();
    words->show();
    // Hiding and showing again keeps the same address, with no navigation to another page.
    EXPECT_EQ(words->WebBrowser1()->LocationURL(), wm::wordsoftheday::PageAddress());
}

// --- Online tool windows --------------------------------------------------

struct ToolCase {
    // The window name passed to ShowWindow, also used as the suffix of each generated test's name.
    const char* name;
    QString caption;
    QString page;
    // Whether the window has a loading box at all; the word game window has none.
    bool loadingBox;
};

class ToolWindows : public PageWindowsTest, public testing::WithParamInterface<ToolCase> {
protected:
    void SetUp() override
    {
        PageWindowsTest::SetUp();
        // Written before Program is constructed, so the program is built with the key already in
        // place.
        wm::WriteIni("ayarlar", "donotshowstartup", "1");
        program = std::make_unique<wm::Program>(wm::SpeechEngineFactory());
    }
};

TEST_P(ToolWindows, OpenMaximisedOnTheirPageAndAreUnloadedWhenClosed)
{
    const QString name = QString::fromLatin1(GetParam().name);
    program->ShowWindow(name);
    QPointer<QWidget> window = program->Window(name);
    ASSERT_TRUE(window);
    auto* tool = qobject_cast<wm::OnlineToolWindow*>(window.data());
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(tool->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(tool->windowTitle(), GetParam().caption);
    EXPECT_FALSE(tool->windowFlags() & Qt::FramelessWindowHint);
    // The first address other than about:blank is the window's own page.
    EXPECT_EQ(wmtest::WaitForPage(tool->WebBrowser1(), [](const QString& a) { return a != QLatin1String("about:blank"); }),
              GetParam().page);
    EXPECT_EQ(tool->loading() != nullptr, GetParam().loadingBox);
    if (tool->loading()) {
        EXPECT_FALSE(tool->loading()->isVisible());
    }
    // The web view fills the whole client area of the window.
    EXPECT_EQ(tool->WebBrowser1()->geometry(), tool->rect());

    // Closing schedules deletion. Sending the DeferredDelete events destroys the window, which
    // clears the QPointer and unloads it from the program's windows.
    tool->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "closing unloads the window";
    EXPECT_FALSE(program->windows().IsLoaded(name));
    // Asking again creates a new window, which also opens maximised.
    program->ShowWindow(name);
    QWidget* again = program->Window(name);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_TRUE(again->windowState() & Qt::WindowMaximized);
}

TEST_P(ToolWindows, KeepTheirNormalSizeAndTheViewFillsTheWindow)
{
    const QString name = QString::fromLatin1(GetParam().name);
    program->ShowWindow(name);
    auto* tool = qobject_cast<wm::OnlineToolWindow*>(program->Window(name));
    ASSERT_NE(tool, nullptr);
    tool->showNormal();
    ASSERT_TRUE(wmtest::WaitFor([&] { return !(tool->windowState() & Qt::WindowMaximized); }));
    EXPECT_EQ(tool->size(), QSize(800, 600));
    EXPECT_EQ(tool->WebBrowser1()->geometry(), tool->rect());

    // Made smaller than its design, it grows back: to 800 × 600, or as far as
    // the screen has room for with the window's frame (the test screen is
    // 800 × 600 itself).
    const QSize room = tool->screen()->availableGeometry().size().shrunkBy(QMargins(
        tool->geometry().left() - tool->frameGeometry().left(), tool->geometry().top() - tool->frameGeometry().top(),
        tool->frameGeometry().right() - tool->geometry().right(),
        tool->frameGeometry().bottom() - tool->geometry().bottom()));
    // These are the sizes the window must grow back to. With the room above, least is 792 and
    // lowest is 572.
    const int least = std::min(800, room.width()), lowest = std::min(600, room.height());
    // Only the width is below the design size, so the width grows back to least while the height
    // of 700 is kept. The next resize tests the height the same way.
    tool->resize(500, 700);
    EXPECT_TRUE(wmtest::WaitFor([&] { return tool->size() == QSize(least, 700); }, 2s)) << tool->width();
    tool->resize(900, 300);
    EXPECT_TRUE(wmtest::WaitFor([&] { return tool->size() == QSize(900, lowest); }, 2s)) << tool->height();
    EXPECT_EQ(tool->WebBrowser1()->geometry(), tool->rect());
}

// The name generator makes each test's suffix the case's window name.
INSTANTIATE_TEST_SUITE_P(
    Windows, ToolWindows,
    testing::Values(ToolCase{"flashcards", QStringLiteral("FlashCards (improve your vocabulary)"),
                             wm::HomeSite() + QStringLiteral("/en/games/flashcards/flashcards.aspx"), true},
                    ToolCase{"NewsReader",
                             QStringLiteral("News Reader (Try online version with FIREFOX for better performance)"),
                             wm::HomeSite() + QStringLiteral("/en/news/news.aspx"), true},
                    ToolCase{"wordgame", QStringLiteral("Word Games (Vocabulary Builder)"),
                             wm::HomeSite() + QStringLiteral("/en/games/awwg/popup_highscore.aspx"), false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Opening them from the program ---------------------------------------

class OpenedFromTheProgram : public PageWindowsTest {
protected:
    void SetUp() override
    {
        PageWindowsTest::SetUp();
        wm::WriteIni("ayarlar", "donotshowstartup", "1");
        program = std::make_unique<wm::Program>(wm::SpeechEngineFactory());
        // Runs the program's start on the program's windows, so these tests begin from a started
        // program and not from bare windows.
        wm::Main(program->windows(), false);
    }
    // Finds a menu action by its object name in the main form's menu. Returns null when no action
    // has that name.
    QAction* menuEntry(const char* name)
    {
        return program->form1()->mnmenu()->findChild<QAction*>(QString::fromLatin1(name));
    }
};

TEST_F(OpenedFromTheProgram, TheStartLoadsTheKeptWindowsHidden)
{
    // These two windows are loaded during the start and stay hidden.
    for (const char* name : {"tts", "Translator"}) {
        ASSERT_TRUE(program->windows().IsLoaded(QString::fromLatin1(name))) << name;
        EXPECT_FALSE(program->Window(QString::fromLatin1(name))->isVisible()) << name;
    }
    // The others are not loaded until something asks for them.
    for (const char* name : {"wordsoftheday", "flashcards", "NewsReader", "wordgame"})
        EXPECT_FALSE(program->windows().IsLoaded(QString::fromLatin1(name))) << "opened on request only: " << name;
}

TEST_F(OpenedFromTheProgram, MainMenuEntriesShowTheirWindow)
{
    const std::pair<const char*, const char*> entries[] = {{"mnnnhaberokuyucu", "NewsReader"},
                                                           {"mnflashcards1", "flashcards"},
                                                           {"mnwordsoftheday", "wordsoftheday"},
                                                           {"mntexttospeech", "tts"},
                                                           {"mntranslator", "Translator"}};
    for (const auto& [entry, window] : entries) {
        QAction* action = menuEntry(entry);
        ASSERT_NE(action, nullptr) << entry;
        action->trigger();
        QWidget* shown = program->Window(QString::fromLatin1(window));
        ASSERT_NE(shown, nullptr) << window;
        EXPECT_TRUE(shown->isVisible()) << entry;
        // The window's class name is "wm::" followed by its window name, so the right kind of
        // window was shown.
        EXPECT_EQ(QString::fromLatin1(shown->metaObject()->className()), QStringLiteral("wm::") + window);
    }
}

TEST_F(OpenedFromTheProgram, StartMenuButtonsShowTheirWindow)
{
    const std::pair<int, const char*> buttons[] = {
        {0, "NewsReader"}, {1, "Translator"}, {3, "tts"}, {4, "wordgame"}, {5, "flashcards"}};
    for (const auto& [index, window] : buttons) {
        // The static_cast relies on the window named frmmain being a wm::frmmain.
        auto* menu = static_cast<wm::frmmain*>(program->Window(wm::WindowName::frmmain));
        // The menu is shown again each round, because clicking a button hides it.
        menu->show();
        menu->ClickButton(index);
        QWidget* shown = program->Window(QString::fromLatin1(window));
        ASSERT_NE(shown, nullptr) << window;
        EXPECT_TRUE(shown->isVisible()) << window;
        EXPECT_FALSE(menu->isVisible());
    }
}

TEST_F(OpenedFromTheProgram, KeptWindowsAreOnlyHiddenByTheirClosePicture)
{
    for (const char* name : {"Translator", "wordsoftheday", "tts"}) {
        program->ShowWindow(QString::fromLatin1(name));
        QPointer<QWidget> window = program->Window(QString::fromLatin1(name));
        wm::ClickLabel* close = nullptr;
        // The close picture is found by its "Close" tooltip. If several labels match, the last one
        // found is used.
        for (wm::ClickLabel* label : window->findChildren<wm::ClickLabel*>())
            if (label->toolTip() == QLatin1String("Close"))
                close = label;
        ASSERT_NE(close, nullptr) << name;
        // After the click the deferred deletes are sent. A window that had been deleted would
        // clear the QPointer, so a live pointer proves it was only hidden.
        emit close->clicked();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(window) << name;
        EXPECT_FALSE(window->isVisible()) << name;
        // The program still hands back the very same window object, not a new one.
        EXPECT_EQ(program->Window(QString::fromLatin1(name)), window.data()) << name;
    }
}

}  // namespace
