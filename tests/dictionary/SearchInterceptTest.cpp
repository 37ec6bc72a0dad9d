/*
 * Drives the search-box interception through a real WebView whose pages come from a fixture
 * responder. The view's BeforeNavigate2 asks InterceptSearchSubmit whether to cancel, and
 * DocumentComplete restores the saved dictionary type on every page but about:blank. The host
 * hands the intercept the fixture's language codes and records each address it is asked to show.
 * Tests load a page, optionally click a radio, run the page's lookup() and then wait, because the
 * view answers asynchronously.
 */
#include "dictionary/SearchIntercept.h"
#include "TestSupport.h"
#include "core/Settings.h"
#include "core/Sites.h"
#include "ui/SiteScheme.h"
#include "ui/WebView.h"

#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A search-box page as the dictionary site serves it: the search box, the
// four type radios and lookup(), which submits to an address containing
// "dictionary.aspx".
QByteArray searchBox(bool radios, const char* target)
{
    QByteArray page = "<!doctype html><html><body><input id='txtSearch' value=''>";
    if (radios) {
        // enen starts checked, so a page that gets no restore shows enen.
        page += "<input type='radio' name='t' id='enen' checked><input type='radio' name='t' id='entr'>"
                "<input type='radio' name='t' id='tren'><input type='radio' name='t' id='trtr'>";
    }
    // The submit target is a parameter, so the capitals page can differ from the others only in
    // its letter case.
    page += "<script>function lookup(){ location.href = '";
    page += target;
    page += "?w=' + encodeURIComponent(document.getElementById('txtSearch').value); }</script></body></html>";
    return page;
}

// Answers every fixture address; unknown paths get a small page naming the path, so their
// navigations still complete.
class Fixture : public wm::SiteResponder {
public:
    wm::SiteReply respond(const QUrl& url) override
    {
        wm::SiteReply reply;
        const QString path = url.path();
        if (path == QLatin1String("/searchbox.aspx"))
            reply.body = searchBox(true, "dictionary.aspx");
        else if (path == QLatin1String("/noradios.aspx"))
            reply.body = searchBox(false, "dictionary.aspx");
        else if (path == QLatin1String("/capitals.aspx"))
            reply.body = searchBox(true, "/EN/DICTIONARY.ASPX");
        else
            reply.body = "<html><body>served " + path.toUtf8() + "</body></html>";
        return reply;
    }
};

class SearchInterceptTest : public testing::Test {
protected:
    void SetUp() override
    {
        wmtest::ClearProgramSettings();
        // Installed before each test, so every test starts with a fresh responder.
        wm::InstallSiteResponder(std::make_shared<Fixture>());
        host.sourceCode = [this] { return source; };
        host.targetCode = [this] { return target; };
        host.showResult = [this](const QString& address) { shown << address; };
        // Wired as the pop-up dictionary wires its view.
        QObject::connect(&view, &wm::WebView::BeforeNavigate2, [this](const QString& address, bool* cancel) {
            *cancel = wm::InterceptSearchSubmit(address, &view, host);
            // Only navigations the intercept stopped are recorded.
            if (*cancel)
                cancelled << address;
        });
        QObject::connect(&view, &wm::WebView::DocumentComplete, [this](const QString& address) {
            // A blank page gets no restore.
            if (address.toLower() != QLatin1String("about:blank"))
                wm::RestoreDictionaryType(&view);
            // Counts every completed document, about:blank included, and load() waits on this
            // counter.
            ++completed;
        });
    }
    void TearDown() override { wmtest::ClearProgramSettings(); }

    void load(const QString& page)
    {
        // The count is taken before navigating, so a completion left over from an earlier load
        // cannot end the wait.
        const int before = completed;
        view.Navigate(QStringLiteral("wordmere://fixture/") + page);
        ASSERT_TRUE(wmtest::WaitFor([&] { return completed > before; }));
    }

    // What the hotkey flow does: fill the box, run the page's lookup().
    void submit(const QString& text)
    {
        // Fills the box and runs lookup() but does not wait; callers wait on the effect they
        // expect.
        view.SetElementValue(QStringLiteral("txtSearch"), text);
        view.Navigate(QStringLiteral("javascript:lookup();void(0);"));
    }

    bool checked(const QString& id)
    {
        // The outer optional tells whether the view has answered; the inner one holds the state,
        // which may be unreadable. No answer and an unreadable state both count as unchecked.
        std::optional<std::optional<bool>> state;
        view.ElementChecked(id, [&](std::optional<bool> s) { state = s; });
        EXPECT_TRUE(wmtest::WaitFor([&] { return state.has_value(); }));
        return state.value_or(std::nullopt).value_or(false);
    }

    QString savedType() { return wm::ReadIni("ayarlar", "currentdictype", "missing"); }

    wm::WebView view;
    wm::SearchInterceptHost host;
    QString source = QStringLiteral("en");
    QString target = QStringLiteral("tr");
    QStringList shown, cancelled;
    int completed = 0;
};

TEST_F(SearchInterceptTest, ASubmittedWordIsShownInTheMainWindowAndTheTypeSaved)
{
    load(QStringLiteral("searchbox.aspx"));
    view.ClickElement(QStringLiteral("tren"));
    submit(QStringLiteral("peace"));
    // The saved type appearing is the sign that the intercept has handled the submit.
    ASSERT_TRUE(wmtest::WaitFor([&] { return savedType() != QLatin1String("missing"); }));
    ASSERT_EQ(shown.size(), 1);
    // The address comes from the language pair, not from the radio.
    EXPECT_EQ(shown.first(), wm::HomeSite() + QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=peace"));
    // The saved type is the clicked radio's id in its plain form, without a hyphen.
    EXPECT_EQ(savedType(), QStringLiteral("tren"));
    // The submission was cancelled, so the view never left the search box.
    EXPECT_EQ(view.LocationURL(), QStringLiteral("wordmere://fixture/searchbox.aspx")) << "the view stays";

    load(QStringLiteral("searchbox.aspx"));
    // The restore runs after the page completes and answers asynchronously, so the check is
    // repeated until it holds or the wait ends.
    EXPECT_TRUE(wmtest::WaitFor([&] { return checked(QStringLiteral("tren")); })) << "the next load restores the type";
    EXPECT_FALSE(checked(QStringLiteral("enen")));
}

TEST_F(SearchInterceptTest, TheWordIsEncodedIntoTheAddress)
{
    source = QStringLiteral("de");
    target = QStringLiteral("fr");
    load(QStringLiteral("searchbox.aspx"));
    // Characters that matter in HTML and in queries must come out as %3C, %26, %3D, %20 and %22.
    submit(QStringLiteral("<b>&x=1 \"y\""));
    ASSERT_TRUE(wmtest::WaitFor([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(shown.first(), wm::BabylonSite() + QStringLiteral("/cgi-bin/bis.fcgi?rt=ol&tid=BabylonSearch&mr=11"
                                                                "&uil=de&term=%3Cb%3E%26x%3D1%20%22y%22&tl=fr"));
}

TEST_F(SearchInterceptTest, AnEmptyBoxLooksNothingUpAndSavesAnEmptyType)
{
    load(QStringLiteral("searchbox.aspx"));
    view.ClickElement(QStringLiteral("trtr"));
    submit(QString());
    ASSERT_TRUE(wmtest::WaitFor([&] { return savedType() != QLatin1String("missing"); }));
    // An empty box still cancels the submission but shows nothing, and it saves an empty type.
    EXPECT_EQ(savedType(), QString());
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(cancelled.size(), 1);

    load(QStringLiteral("searchbox.aspx"));
    // Leaves time for a restore to happen, so the default enen being still checked afterwards
    // means none ran.
    wmtest::Pause(std::chrono::milliseconds(300), "time for a restore that must not happen");
    EXPECT_TRUE(checked(QStringLiteral("enen"))) << "no radio choice is restored";
}

TEST_F(SearchInterceptTest, APageWithoutRadiosGivesEnglishToEnglish)
{
    load(QStringLiteral("noradios.aspx"));
    submit(QStringLiteral("peace"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return savedType() != QLatin1String("missing"); }));
    // Without radios every state is unreadable, so the type read is en-en, saved as enen.
    EXPECT_EQ(savedType(), QStringLiteral("enen"));
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(SearchInterceptTest, CapitalsAreInterceptedAndOtherNavigationsPass)
{
    load(QStringLiteral("capitals.aspx"));
    // The page's own address passes; only the submission to the capitalised DICTIONARY.ASPX is
    // stopped.
    EXPECT_TRUE(cancelled.isEmpty()) << "loading the search box itself passes";
    submit(QStringLiteral("peace"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(cancelled.size(), 1);
    EXPECT_TRUE(cancelled.first().contains(QLatin1String("DICTIONARY.ASPX")));
    // A later ordinary load adds no cancellation.
    load(QStringLiteral("other.aspx"));
    EXPECT_EQ(cancelled.size(), 1);
}

}  // namespace
