/*
 * Helpers for tests that drive the program's windows in this process. A responder serves a chosen
 * update page and hands every other address to the built-in site. StartQuietProgram and
 * EndQuietProgram bracket a test: they clear the settings and set and reset the message-box
 * handler. WaitForPage and BodyText wait on a WebView's signal or script answer by spinning the
 * event loop through WaitFor.
 */
#include "ProgramDriver.h"

#include "TestSupport.h"
#include "site/MakeSiteResponder.h"
#include "ui/MessageBoxes.h"
#include "ui/WebView.h"

#include <QUrl>
#include <QVariant>

#include <optional>

namespace wmtest {

using namespace std::chrono_literals;

// The built-in responder is made once, at construction, and kept for every later request.
SiteWithUpdatePage::SiteWithUpdatePage(QString page) : updatePage(std::move(page)), site_(wm::site::MakeSiteResponder()) {}

wm::SiteReply SiteWithUpdatePage::respond(const QUrl& url)
{
    // The path is compared without case, so /about/voa.htm is replaced as well; the query and host
    // play no part.
    if (url.path().compare(QLatin1String("/About/VOA.htm"), Qt::CaseInsensitive) == 0) {
        wm::SiteReply reply;
        reply.body = updatePage.toUtf8();
        return reply;
    }
    // Every other path, including other pages under /About/, goes to the built-in site unchanged.
    return site_->respond(url);
}

wm::SiteReply SiteWithUpdatePage::respondUnasked(const QUrl& url)
{
    // The update page is routed through respond, so both ways of asking see the same `updatePage`
    // text.
    return url.path().compare(QLatin1String("/About/VOA.htm"), Qt::CaseInsensitive) == 0 ? respond(url)
                                                                                         : site_->respondUnasked(url);
}

bool IsSpeechControlBox(const QString& text)
{
    return text.startsWith(QLatin1String("Error in initialization TTS engine: ")) ||
           text == QLatin1String("There is no available audio output!");
}

// Settings are cleared before anything starts, so a test never inherits the files an earlier test
// left.
void StartQuietProgram()
{
    ClearProgramSettings();
    wm::InstallSiteResponder(wm::site::MakeSiteResponder());
    // Every box is answered with OK at once, so no modal dialog blocks the event loop the test
    // relies on.
    wm::SetMessageBoxHandler(
        [](QMessageBox::Icon, const QString&, QMessageBox::StandardButtons) { return QMessageBox::Ok; });
}

void EndQuietProgram()
{
    wm::SetMessageBoxHandler({});
    ClearProgramSettings();
}

QString WaitForPage(wm::WebView* view, const std::function<bool(const QString&)>& accept)
{
    QString done;
    // The connection is made before waiting, so a page that completes during the wait is caught;
    // if several accepted pages complete, the last one seen before the check wins.
    auto connection = QObject::connect(view, &wm::WebView::DocumentComplete, [&](const QString& address) {
        if (accept(address))
            done = address;
    });
    WaitFor([&] { return !done.isEmpty(); }, 20s);
    // The lambda holds `done` and `accept` by reference, so it must be disconnected before they go
    // out of scope.
    QObject::disconnect(connection);
    return done;
}

QString BodyText(wm::WebView* view)
{
    // An optional tells "no answer yet" apart from a page whose body text is empty.
    std::optional<QString> text;
    view->RunScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                    [&](const QVariant& v) { text = v.toString(); });
    // Waits for the default 10 s; with no answer by then, the result is an empty string.
    WaitFor([&] { return text.has_value(); });
    return text.value_or(QString());
}

}  // namespace wmtest
