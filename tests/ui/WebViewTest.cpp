/*
 * Drives a real web view against a built-in site answered by an in-process responder. It checks
 * the signals for before-navigate, completion and errors, cancelling from a handler, reading and
 * writing page elements, refresh, pages the program shows on its own, and recovery after the
 * renderer process is killed. The fixture records each signal in a list, and load() waits until
 * the completion list grows, so each test steps from one finished document to the next. await()
 * turns callback reads into plain values by processing events until the callback has run.
 */
#include "ui/WebView.h"
#include "TestSupport.h"
#include "ui/SiteScheme.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <gtest/gtest.h>

#include <csignal>

#include <memory>

namespace {

// The test document has a text input starting at 'start', an empty textarea, a checked checkbox, a
// radio pair with r2 checked, and a button that sets the title to 'clicked'. It also has a
// paragraph, and a go() function that navigates to target.html?x=1, relative to the page.
const QByteArray kPage = R"(<!doctype html><html><head><title>fixture</title></head><body>
<input id="txt" value="start"><textarea id="area"></textarea>
<input type="checkbox" id="chk" checked>
<input type="radio" name="r" id="r1"><input type="radio" name="r" id="r2" checked>
<button id="btn" onclick="document.title='clicked'">b</button>
<p id="p">para graph</p>
<script>function go(){ location.href = 'target.html?x=1'; }</script>
</body></html>)";

// Serves kPage for /page.html and a paragraph holding the path for every other path. Because every
// path gets an answer, a load fails only while the responder is removed.
class FixtureSite : public wm::SiteResponder {
public:
    wm::SiteReply respond(const QUrl& url) override
    {
        ++requests;
        wm::SiteReply reply;
        reply.body = url.path() == QLatin1String("/page.html")
                         ? kPage
                         : "<html><body><p id='p'>" + url.path().toUtf8() + "</p></body></html>";
        return reply;
    }
    // Reached for requests the program marks as its own. It records the path, then answers through
    // respond(), so these requests are counted in requests as well.
    wm::SiteReply respondUnasked(const QUrl& url) override
    {
        unasked << url.path();
        return respond(url);
    }
    int requests = 0;
    QStringList unasked;  // the paths of requests the program made on its own
};

class WebViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        site = std::make_shared<FixtureSite>();
        wm::InstallSiteResponder(site);
        // Cancels any navigation whose address contains cancelWhen, ignoring case. The emptiness
        // check is needed because an empty string is contained in every address.
        QObject::connect(&view, &wm::WebView::BeforeNavigate2, [this](const QString& address, bool* cancel) {
            before << address;
            if (address.contains(cancelWhen, Qt::CaseInsensitive) && !cancelWhen.isEmpty())
                *cancel = true;
        });
        QObject::connect(&view, &wm::WebView::DocumentComplete, [this](const QString& address) { complete << address; });
        // errorCameFirst turns false if an address is reported as failed after it was already
        // reported complete. Tests use it to require the error before the completion.
        QObject::connect(&view, &wm::WebView::NavigateError, [this](const QString& address, int) {
            errors << address;
            errorCameFirst = errorCameFirst && !complete.contains(address);
        });
    }

    // The completion count is taken before navigating, so any later completion ends the wait,
    // whatever its address. ASSERT_TRUE inside this helper returns from the helper only, not from
    // the test.
    void load(const QString& address)
    {
        const qsizetype done = complete.size();
        view.Navigate(address);
        ASSERT_TRUE(wmtest::WaitFor([&] { return complete.size() > done; })) << address.toStdString();
    }

    // Passes start a callback that stores its argument, then processes events until that callback
    // has run. If the wait times out, it records a failure and returns a default-made T.
    template <typename T>
    T await(const std::function<void(std::function<void(T)>)>& start)
    {
        std::optional<T> result;
        start([&](T value) { result = std::move(value); });
        EXPECT_TRUE(wmtest::WaitFor([&] { return result.has_value(); }));
        return result.value_or(T{});
    }

    std::optional<QString> value(const QString& id)
    {
        return await<std::optional<QString>>([&](auto done) { view.ElementValue(id, done); });
    }

    std::shared_ptr<FixtureSite> site;
    wm::WebView view;
    QStringList before;
    QStringList complete;
    QStringList errors;
    bool errorCameFirst = true;
    QString cancelWhen;
};

TEST_F(WebViewTest, NavigateReportsBeforeAndComplete)
{
    load(QStringLiteral("about:blank"));
    EXPECT_EQ(complete.last(), QStringLiteral("about:blank"));
    load(QStringLiteral("wordmere://test/page.html"));
    EXPECT_EQ(before.last(), QStringLiteral("wordmere://test/page.html"));
    EXPECT_EQ(complete.last(), QStringLiteral("wordmere://test/page.html"));
    EXPECT_EQ(view.LocationURL(), QStringLiteral("wordmere://test/page.html"));
}

// Two failures are tried: a local port with nothing listening, and a site path while the responder
// is removed. Each round first loads a good page. It then expects exactly one error for the
// address, a completion for that same address, and the error before the completion.
TEST_F(WebViewTest, FailedNavigationsEndWithAnErrorAndComplete)
{
    const int port = wmtest::ClosedLocalPort();
    ASSERT_GT(port, 0);
    // Refused by the host; not found on the built-in site.
    const QString refused = QStringLiteral("http://127.0.0.1:%1/page.html").arg(port);
    const QString missing = QStringLiteral("wordmere://test/missing.html");
    for (const QString& address : {refused, missing}) {
        SCOPED_TRACE(address.toStdString());
        load(QStringLiteral("wordmere://test/page.html"));
        EXPECT_TRUE(errors.isEmpty()) << "a page that loads is no error";
        // The responder is put back right after the failing load, so the next round and the final
        // load get answers.
        if (address == missing)
            wm::InstallSiteResponder(nullptr);  // the site answers nothing
        load(address);
        wm::InstallSiteResponder(site);
        EXPECT_EQ(complete.last(), address);
        EXPECT_EQ(errors, QStringList{address});
        EXPECT_TRUE(errorCameFirst);
        errors.clear();
    }
    // The view goes on working after a failure.
    load(QStringLiteral("wordmere://test/page.html"));
    EXPECT_EQ(value(QStringLiteral("txt")), QStringLiteral("start"));
    EXPECT_TRUE(errors.isEmpty());
}

// Two navigations are made back to back. Only the second completes, and the first, replaced by it,
// is reported neither as complete nor as an error. The pause gives a stray completion time to
// appear.
TEST_F(WebViewTest, ANavigationReplacedByANewerOneRaisesNothing)
{
    load(QStringLiteral("wordmere://test/page.html"));
    const qsizetype completed = complete.size();
    view.Navigate(QStringLiteral("wordmere://test/first.html"));
    view.Navigate(QStringLiteral("wordmere://test/second.html"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return complete.size() > completed; }));
    wmtest::Pause(std::chrono::milliseconds(500), "time for a second completion that must not come");
    EXPECT_EQ(complete.mid(completed), QStringList{QStringLiteral("wordmere://test/second.html")});
    EXPECT_TRUE(errors.isEmpty());
}

// Maps a load status and error to the outcome reported. Only success gives Complete. Started,
// stopped and code -3 give None, whatever the domain. The other failures, including HTTP 404, give
// Failed.
TEST(LoadEndOf, TellsPagesFailuresAndCancellationsApart)
{
    using Info = QWebEngineLoadingInfo;
    struct Case {
        Info::LoadStatus status;
        Info::ErrorDomain domain;
        int code;
        wm::LoadEnd end;
    };
    const Case cases[] = {
        {Info::LoadStartedStatus, Info::NoErrorDomain, 0, wm::LoadEnd::None},
        {Info::LoadSucceededStatus, Info::NoErrorDomain, 0, wm::LoadEnd::Complete},
        {Info::LoadStoppedStatus, Info::NoErrorDomain, 0, wm::LoadEnd::None},
        {Info::LoadFailedStatus, Info::InternalErrorDomain, -3, wm::LoadEnd::None},  // aborted
        {Info::LoadFailedStatus, Info::ConnectionErrorDomain, -3, wm::LoadEnd::None},
        {Info::LoadFailedStatus, Info::ConnectionErrorDomain, -102, wm::LoadEnd::Failed},  // refused
        {Info::LoadFailedStatus, Info::DnsErrorDomain, -105, wm::LoadEnd::Failed},         // name not resolved
        {Info::LoadFailedStatus, Info::HttpStatusCodeDomain, 404, wm::LoadEnd::Failed},
        {Info::LoadFailedStatus, Info::InternalErrorDomain, -6, wm::LoadEnd::Failed},  // file not found
    };
    for (const Case& c : cases)
        EXPECT_EQ(wm::LoadEndOf(c.status, c.domain, c.code), c.end) << c.status << " " << c.domain << " " << c.code;
}

// The javascript: address runs go() in the current document. BeforeNavigate2 sees the navigation
// with its address resolved against page.html, and the upper-case cancelWhen matches it. After the
// cancel, the old document still answers reads. Once cancelWhen is cleared, the same script
// completes at target.html.
TEST_F(WebViewTest, ScriptNavigationCanBeCancelledAndTheDocumentStays)
{
    load(QStringLiteral("wordmere://test/page.html"));
    cancelWhen = QStringLiteral("TARGET.HTML");
    const qsizetype completed = complete.size();
    view.Navigate(QStringLiteral("javascript:go();void(0);"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return before.last().contains(QLatin1String("target.html")); }));
    EXPECT_EQ(before.last(), QStringLiteral("wordmere://test/target.html?x=1"));
    // The cancelled load must not count as a completed document, nor as a failure.
    wmtest::Pause(std::chrono::milliseconds(500), "time for a completion or failure that must not come");
    EXPECT_EQ(complete.size(), completed);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(view.LocationURL(), QStringLiteral("wordmere://test/page.html"));
    EXPECT_EQ(value(QStringLiteral("txt")), QStringLiteral("start"));

    cancelWhen.clear();
    view.Navigate(QStringLiteral("javascript:go();void(0);"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return complete.size() > completed; }));
    EXPECT_EQ(complete.last(), QStringLiteral("wordmere://test/target.html?x=1"));
}

// This handler is connected in addition to the fixture's handler. It cancels its own view's
// navigation and starts a load in another view from inside the signal, so the first view stays on
// page.html.
TEST_F(WebViewTest, HandlerMayNavigateAnotherView)
{
    wm::WebView other;
    QStringList otherComplete;
    QObject::connect(&other, &wm::WebView::DocumentComplete, [&](const QString& a) { otherComplete << a; });
    QObject::connect(&view, &wm::WebView::BeforeNavigate2, [&](const QString& address, bool* cancel) {
        if (address.contains(QLatin1String("redirect"))) {
            *cancel = true;
            other.Navigate(QStringLiteral("wordmere://test/result.html"));
        }
    });
    load(QStringLiteral("wordmere://test/page.html"));
    view.Navigate(QStringLiteral("wordmere://test/redirect.html"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return !otherComplete.isEmpty(); }));
    EXPECT_EQ(otherComplete.last(), QStringLiteral("wordmere://test/result.html"));
    EXPECT_EQ(view.LocationURL(), QStringLiteral("wordmere://test/page.html"));
}

// Values and ids enter the page as data. Text with quotes, backslashes, script tags, a newline,
// U+2028 and a four-byte character is stored and read back unchanged. Ids shaped like script
// fragments match no element, so neither the title nor the textarea changes.
TEST_F(WebViewTest, ValuesTravelIntoThePageAsTextNeverAsCode)
{
    load(QStringLiteral("wordmere://test/page.html"));
    const QString hostile = QStringLiteral("it's \"quoted\" \\ </script><script>document.title='owned'</script>"
                                           "');document.title='owned';('\n\u2028 ünï ") +
                            QString::fromUcs4(U"\U0001F600");
    view.SetElementValue(QStringLiteral("area"), hostile);
    EXPECT_EQ(value(QStringLiteral("area")), hostile);
    EXPECT_EQ(view.title(), QStringLiteral("fixture"));

    view.ClickElement(QStringLiteral("');document.title='owned';('"));
    view.SetElementValue(QStringLiteral("area\");document.title='owned';(\""), QStringLiteral("x"));
    EXPECT_EQ(value(QStringLiteral("area")), hostile);
    EXPECT_EQ(view.title(), QStringLiteral("fixture"));
}

// Checked states come back per id, in the order given, with nullopt both for a missing id and for
// an element that has no checked state. Clicking r1 makes it the checked radio of its group.
TEST_F(WebViewTest, DocumentOperations)
{
    load(QStringLiteral("wordmere://test/page.html"));
    EXPECT_EQ(value(QStringLiteral("nosuch")), std::nullopt);

    const auto states = await<QList<std::optional<bool>>>([&](auto done) {
        view.ElementsChecked({"chk", "r1", "r2", "nosuch", "p"}, done);
    });
    ASSERT_EQ(states.size(), 5);
    EXPECT_EQ(states[0], true);
    EXPECT_EQ(states[1], false);
    EXPECT_EQ(states[2], true);
    EXPECT_EQ(states[3], std::nullopt);
    EXPECT_EQ(states[4], std::nullopt) << "a paragraph has no checked state";

    view.ClickElement(QStringLiteral("r1"));
    EXPECT_EQ(await<std::optional<bool>>([&](auto done) { view.ElementChecked(QStringLiteral("r1"), done); }), true);
    view.ClickElement(QStringLiteral("btn"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return view.title() == QLatin1String("clicked"); }));

    const auto html = await<std::optional<QString>>([&](auto done) { view.BodyInnerHTML(done); });
    ASSERT_TRUE(html.has_value());
    EXPECT_TRUE(html->contains(QLatin1String("<p id=\"p\">para graph</p>")));

    // SetBodyScroll("no") sets the body's scroll attribute, and the script read shows it also
    // hides the computed overflow.
    view.SetBodyScroll(QStringLiteral("no"));
    const QVariant scroll = await<QVariant>([&](auto done) {
        view.RunScript(
            QStringLiteral("document.body.getAttribute('scroll') + ' ' + getComputedStyle(document.body).overflow"),
            [done](const QVariant& v) { done(v); });
    });
    EXPECT_EQ(scroll.toString(), QStringLiteral("no hidden"));

    // With nothing selected, SelectedText gives empty text. After the script selects the
    // paragraph's contents, it gives 'para graph'.
    EXPECT_EQ(await<QString>([&](auto done) { view.SelectedText(done); }), QString());
    view.RunScript(QStringLiteral("var r=document.createRange();r.selectNodeContents(document.getElementById('p'));"
                                  "getSelection().removeAllRanges();getSelection().addRange(r);"));
    EXPECT_EQ(await<QString>([&](auto done) { view.SelectedText(done); }), QStringLiteral("para graph"));
}

// A page the program shows on its own reaches the site marked as such (the
// site then does not count it as the user's look-up); a plain navigation,
// and the links the user follows from that page, are not marked.
TEST_F(WebViewTest, APageShownUnaskedReachesTheSiteMarked)
{
    // NavigateUnasked goes through respondUnasked, while go() and load() go through respond. So
    // after three requests (page, target, other), only /page.html is recorded as unasked.
    const qsizetype done = complete.size();
    view.NavigateUnasked(QStringLiteral("wordmere://test/page.html"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return complete.size() > done; }));
    EXPECT_EQ(complete.last(), QStringLiteral("wordmere://test/page.html"));
    EXPECT_EQ(value(QStringLiteral("txt")), QStringLiteral("start")) << "the same page as without the mark";
    EXPECT_EQ(site->unasked, QStringList{"/page.html"});

    const qsizetype shown = complete.size();
    view.RunScript(QStringLiteral("go()"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return complete.size() > shown; }));
    EXPECT_EQ(complete.last(), QStringLiteral("wordmere://test/target.html?x=1"));
    load(QStringLiteral("wordmere://test/other.html"));
    EXPECT_EQ(site->unasked, QStringList{"/page.html"});
    EXPECT_EQ(site->requests, 3);
}

// Refresh must request the page from the site again, so the request count has to rise.
TEST_F(WebViewTest, RefreshLoadsTheCurrentPageAgain)
{
    load(QStringLiteral("wordmere://test/page.html"));
    const int requests = site->requests;
    const qsizetype completed = complete.size();
    view.Refresh();
    ASSERT_TRUE(wmtest::WaitFor([&] { return complete.size() > completed; }));
    EXPECT_GT(site->requests, requests);
    EXPECT_EQ(complete.last(), QStringLiteral("wordmere://test/page.html"));
}

// A renderer that dies is replaced: the page loads again, once; a second
// death soon after shows a short error page instead of loading again, and the
// view goes on working.
TEST_F(WebViewTest, ADeadRendererReloadsOnceThenShowsAnErrorPage)
{
    load(QStringLiteral("wordmere://test/page.html"));
    const qint64 first = view.page()->renderProcessPid();
    ASSERT_GT(first, 0);
    const int requests = site->requests;
    qsizetype completed = complete.size();
    // SIGKILL ends the renderer without any clean exit. The view must load the same address again
    // in a new process, with a different id, within the longer 20-second wait.
    ASSERT_EQ(::kill(pid_t(first), SIGKILL), 0);
    ASSERT_TRUE(wmtest::WaitFor([&] { return complete.size() > completed; }, std::chrono::seconds(20)));
    EXPECT_EQ(complete.last(), QStringLiteral("wordmere://test/page.html"));
    EXPECT_GT(site->requests, requests) << "loaded again from the site";
    EXPECT_EQ(value(QStringLiteral("txt")), QStringLiteral("start")) << "the new document answers";
    const qint64 second = view.page()->renderProcessPid();
    EXPECT_NE(second, first);

    // The data: prefix shows that the second completion is a page the program built itself, not a
    // load from the site. The pause and the count check show that exactly one load followed the
    // second kill.
    completed = complete.size();
    ASSERT_EQ(::kill(pid_t(second), SIGKILL), 0);
    ASSERT_TRUE(wmtest::WaitFor([&] { return complete.size() > completed; }, std::chrono::seconds(20)));
    EXPECT_TRUE(complete.last().startsWith(QStringLiteral("data:"))) << complete.last().left(80).toStdString();
    const QString text =
        await<QVariant>([&](auto done) { view.RunScript(QStringLiteral("document.body.innerText"), done); }).toString();
    EXPECT_TRUE(text.contains(QStringLiteral("This page stopped working."))) << text.toStdString();
    wmtest::Pause(std::chrono::milliseconds(1500), "no further load may follow the error page");
    EXPECT_EQ(complete.size(), completed + 1);

    load(QStringLiteral("wordmere://test/other.html"));
    EXPECT_EQ(complete.last(), QStringLiteral("wordmere://test/other.html"));
}

TEST(JsLiteral, IsAJsonStringLiteral)
{
    EXPECT_EQ(wm::JsLiteral(QStringLiteral("a\"b\\c\nd")), QStringLiteral("\"a\\\"b\\\\c\\nd\""));
    EXPECT_EQ(wm::JsLiteral(QString(QChar(0x2028))), QStringLiteral("\"\\u2028\""));
    const QString text = QStringLiteral("x</script>'\"");
    const QJsonDocument parsed = QJsonDocument::fromJson(("[" + wm::JsLiteral(text) + "]").toUtf8());
    EXPECT_EQ(parsed.array().at(0).toString(), text);
}

}  // namespace
