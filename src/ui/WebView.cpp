#include "ui/WebView.h"

#include "core/SiteResponder.h"
#include "ui/Colour.h"
#include "ui/WebEngineStart.h"
#include "ui/WebProfile.h"

#include <QChildEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QVariantMap>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>

namespace wm {

QString JsLiteral(const QString& text)
{
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    QString literal = QString::fromUtf8(json.mid(1, json.size() - 2));
    // Line and paragraph separators are valid in JSON but ended string
    // literals in older script engines.
    literal.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    literal.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return literal;
}

LoadEnd LoadEndOf(QWebEngineLoadingInfo::LoadStatus status, QWebEngineLoadingInfo::ErrorDomain domain, int errorCode)
{
    // The engine's own code for a navigation that was aborted before it ended.
    constexpr int kAborted = -3;
    switch (status) {
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        return LoadEnd::Complete;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        if (errorCode == kAborted &&
            (domain == QWebEngineLoadingInfo::InternalErrorDomain || domain == QWebEngineLoadingInfo::ConnectionErrorDomain))
            return LoadEnd::None;
        return LoadEnd::Failed;
    case QWebEngineLoadingInfo::LoadStartedStatus:
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        break;
    }
    return LoadEnd::None;
}

WebPage::WebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    if (!isMainFrame)
        return true;
    bool cancel = false;
    emit navigationRequested(url, &cancel);
    return !cancel;
}

void WebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                       const QString& source)
{
    if (!silent)
        QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
}

WebView::WebView(QWidget* parent) : QWebEngineView(parent)
{
    // The widget before the view in the Tab chain, while the view still
    // stands where it was made (see placeInTabChain).
    tabAnchor_ = previousInFocusChain();
    watch_.setInterval(100);
    connect(&watch_, &QTimer::timeout, this, &WebView::watchAwaited);
}

void WebView::makePage()
{
    if (page_)
        return;
    page_ = new WebPage(WebProfile(), this);
    page_->silent = silent_;
    // The ground shown before a page has drawn: the pages' own (white, or
    // black in the dark scheme).
    page_->setBackgroundColor(ResolveColour(kWhite));
    setPage(page_);
    connect(page_, &WebPage::navigationRequested, this, [this](const QUrl& url, bool* cancel) {
        emit BeforeNavigate2(url.toString(), cancel);
        if (!*cancel)
            navigationAccepted(url);
    });
    // Every navigation reports its own end, also when a new one started
    // before the last had finished (one loadFinished would cover both). A
    // failed load ends too, after its error; one that was cancelled (by a
    // BeforeNavigate2 handler, a stop or a newer navigation) does not.
    connect(page_, &QWebEnginePage::loadingChanged, this, &WebView::loadingChanged);
    connect(page_, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) { rendererTerminated(status); });
    // What was asked of the view before its page existed, in order.
    std::vector<std::function<void()>> steps = std::move(pending_);
    pending_.clear();
    pendingUrl_.clear();
    for (const auto& step : steps)
        step();
}

void WebView::withPage(std::function<void()> step)
{
    if (page_) {
        step();
        return;
    }
    const bool first = pending_.empty();
    pending_.push_back(std::move(step));
    if (first)
        WhenWebEngineFree(this, [this] { makePage(); });
}

WebPage* WebView::page()
{
    if (!page_) {
        // Any steps held back before this view's run first, in their order.
        ReleaseWebEngine();
        makePage();
    }
    return page_;
}

void WebView::setSilent(bool on)
{
    silent_ = on;
    if (page_)
        page_->silent = on;
}

void WebView::showEvent(QShowEvent* event)
{
    // A view on screen shows its page; the base class would make one of its
    // own.
    page();
    QWebEngineView::showEvent(event);
}

void WebView::hideEvent(QHideEvent* event)
{
    // Without a page there is nothing to hide yet, and the view's own handler
    // would make a default page just to tell it (QWidget's does nothing).
    if (page_)
        QWebEngineView::hideEvent(event);
}

QString WebView::RendererErrorHtml()
{
    // No address in it: the windows' navigation handlers read the address of
    // every page, this one included.
    return QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>Page stopped</title></head>"
                          "<body style=\"font:13px sans-serif;margin:16px\"><h3>This page stopped working.</h3>"
                          "<p>It stopped twice in a short time, so it was not loaded again. Open it again to "
                          "try once more.</p></body></html>");
}

void WebView::rendererTerminated(QWebEnginePage::RenderProcessTerminationStatus status)
{
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    const bool again = rendererDied_.isValid() && rendererDied_.elapsed() < kRendererRetryMs;
    rendererDied_.start();
    // After the engine's own handling of the death has run.
    QTimer::singleShot(0, this, [this, again] {
        if (again)
            page_->setHtml(RendererErrorHtml());
        else
            page_->triggerAction(QWebEnginePage::Reload);
    });
}

void WebView::navigationAccepted(const QUrl& url)
{
    awaited_ = url;
    reportedByWatch_.clear();
    watch_.stop();
}

void WebView::loadingChanged(const QWebEngineLoadingInfo& info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        // The engine tracks the awaited navigation itself.
        if (info.url() == awaited_)
            watch_.stop();
        return;
    }
    switch (LoadEndOf(info.status(), info.errorDomain(), info.errorCode())) {
    case LoadEnd::Complete:
        reportEnd(info.url(), false, 0);
        break;
    case LoadEnd::Failed:
        reportEnd(info.url(), true, info.errorCode());
        break;
    case LoadEnd::None:
        break;
    }
}

void WebView::reportEnd(const QUrl& url, bool failed, int errorCode)
{
    if (reportedByWatch_.isValid() && url == reportedByWatch_) {
        reportedByWatch_.clear();  // already reported
        return;
    }
    if (failed)
        emit NavigateError(url.toString(), errorCode);
    if (url == awaited_) {
        awaited_.clear();
        watch_.stop();
    } else if (awaited_.isValid() && !watch_.isActive()) {
        // An older page ended after the awaited navigation was let through:
        // the engine may not report the awaited one.
        watchTicks_ = 0;
        watch_.start();
    }
    emit DocumentComplete(url.toString());
}

void WebView::watchAwaited()
{
    // Gives up after a minute: a page that never completes keeps its
    // loading state, as it would with the engine's own report.
    if (!awaited_.isValid() || ++watchTicks_ > 600) {
        watch_.stop();
        return;
    }
    const QUrl expected = awaited_;
    RunScript(QStringLiteral("(function(){try{return [String(location.href),String(document.readyState)];}"
                             "catch(x){return null;}})()"),
              [this, expected](const QVariant& v) {
                  const QVariantList answer = v.toList();
                  if (answer.size() != 2 || awaited_ != expected || !watch_.isActive())
                      return;
                  if (QUrl(answer[0].toString()) != expected || answer[1].toString() != QLatin1String("complete"))
                      return;
                  watch_.stop();
                  awaited_.clear();
                  reportedByWatch_ = expected;
                  emit DocumentComplete(expected.toString());
              });
}

void WebView::Navigate(const QString& address)
{
    static const QString scheme = QStringLiteral("javascript:");
    if (address.startsWith(scheme, Qt::CaseInsensitive)) {
        RunScript(QUrl::fromPercentEncoding(address.mid(scheme.size()).toUtf8()));
        return;
    }
    const QUrl url(address);
    if (!page_)
        pendingUrl_ = url;
    withPage([this, url] { page_->load(url); });
}

void WebView::NavigateUnasked(const QString& address)
{
    const QUrl url(address);
    if (!page_)
        pendingUrl_ = url;
    withPage([this, url] {
        QWebEngineHttpRequest request(url);
        request.setHeader(kUnaskedHeader, "1");
        page_->load(request);
    });
}

void WebView::Refresh()
{
    if (!page_ && pending_.empty())
        return;  // nothing loaded, nothing to load again
    withPage([this] { page_->triggerAction(QWebEnginePage::Reload); });
}

QString WebView::LocationURL() const
{
    return page_ ? page_->url().toString() : pendingUrl_.toString();
}

void WebView::RunScript(const QString& script, std::function<void(const QVariant&)> done)
{
    withPage([this, script, done = std::move(done)] {
        if (done)
            page_->runJavaScript(script, 0, [done](const QVariant& v) { done(v); });
        else
            page_->runJavaScript(script, 0);
    });
}

namespace {

// Wraps `body` (which sees the element as `e`) so that a missing element or a
// failing step answers null instead of raising.
QString elementScript(const QString& id, const QString& body)
{
    return QStringLiteral("(function(){try{var e=document.getElementById(%1);if(!e)return null;%2}"
                          "catch(x){return null;}})()")
        .arg(JsLiteral(id), body);
}

}  // namespace

void WebView::ElementValue(const QString& id, std::function<void(std::optional<QString>)> done)
{
    RunScript(elementScript(id, QStringLiteral("return {v:String(e.value)};")), [done = std::move(done)](const QVariant& v) {
        const QVariantMap m = v.toMap();
        done(m.contains(QStringLiteral("v")) ? std::optional(m.value(QStringLiteral("v")).toString()) : std::nullopt);
    });
}

void WebView::SetElementValue(const QString& id, const QString& value)
{
    RunScript(elementScript(id, QStringLiteral("e.value=%1;return true;").arg(JsLiteral(value))));
}

void WebView::ElementChecked(const QString& id, std::function<void(std::optional<bool>)> done)
{
    ElementsChecked({id}, [done = std::move(done)](const QList<std::optional<bool>>& states) { done(states.value(0)); });
}

void WebView::ElementsChecked(const QStringList& ids, std::function<void(QList<std::optional<bool>>)> done)
{
    QStringList literals;
    for (const QString& id : ids)
        literals << JsLiteral(id);
    const QString script = QStringLiteral("[%1].map(function(id){try{var e=document.getElementById(id);"
                                          "if(!e||typeof e.checked!=='boolean')return null;return e.checked;}"
                                          "catch(x){return null;}})")
                               .arg(literals.join(u','));
    const qsizetype count = ids.size();
    RunScript(script, [done = std::move(done), count](const QVariant& v) {
        const QVariantList list = v.toList();
        QList<std::optional<bool>> states;
        for (qsizetype i = 0; i < count; ++i) {
            const QVariant item = list.value(i);
            states << (item.typeId() == QMetaType::Bool ? std::optional(item.toBool()) : std::nullopt);
        }
        done(states);
    });
}

void WebView::ClickElement(const QString& id)
{
    RunScript(elementScript(id, QStringLiteral("e.click();return true;")));
}

void WebView::BodyInnerHTML(std::function<void(std::optional<QString>)> done)
{
    RunScript(QStringLiteral("(function(){try{return document.body?{v:document.body.innerHTML}:null;}"
                             "catch(x){return null;}})()"),
              [done = std::move(done)](const QVariant& v) {
                  const QVariantMap m = v.toMap();
                  done(m.contains(QStringLiteral("v")) ? std::optional(m.value(QStringLiteral("v")).toString())
                                                       : std::nullopt);
              });
}

void WebView::SetBodyScroll(const QString& value)
{
    // "no" hides the page's scroll bars; anything else gives them back.
    RunScript(QStringLiteral("(function(v){try{var b=document.body;if(!b)return;b.setAttribute('scroll',v);"
                             "var o=(v.toLowerCase()==='no')?'hidden':'';b.style.overflow=o;"
                             "document.documentElement.style.overflow=o;}catch(x){}})(%1)")
                  .arg(JsLiteral(value)));
}

void WebView::SelectedText(std::function<void(QString)> done)
{
    RunScript(QStringLiteral("(function(){try{return String(window.getSelection());}catch(x){return '';}})()"),
              [done = std::move(done)](const QVariant& v) { done(v.toString()); });
}

bool WebView::event(QEvent* event)
{
    if (event->type() == QEvent::ChildPolished) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType() && child == focusProxy())
            placeInTabChain(static_cast<QWidget*>(child));
    }
    return QWebEngineView::event(event);
}

// The engine makes the page's drawing area once the page first draws. The
// new widget joins the window's Tab chain at its end, and the view, whose
// focus it takes, moves in front of it there. Put the drawing area back after the
// last control that takes the focus before the place where the view was
// made, so Tab reaches the page in the window's reading order.
void WebView::placeInTabChain(QWidget* drawingArea)
{
    QWidget* before = tabAnchor_;
    if (!before || before->window() != window())
        return;
    while (before != window() && (before->focusPolicy() == Qt::NoFocus || before->focusProxy()))
        before = before->previousInFocusChain();
    if (before == window())
        return;
    QWidget::setTabOrder(before, drawingArea);
    // Naming the focus proxy again puts the view itself right in front of
    // its drawing area, so Tab does not also meet the view at the end.
    setFocusProxy(nullptr);
    setFocusProxy(drawingArea);
}

}  // namespace wm
