#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>
#include <optional>
#include <vector>

namespace wm {

// How a change of a view's loading state ends its navigation: with a page,
// with a failure, or not at all (still loading, or cancelled).
enum class LoadEnd { None, Complete, Failed };
LoadEnd LoadEndOf(QWebEngineLoadingInfo::LoadStatus status, QWebEngineLoadingInfo::ErrorDomain domain, int errorCode);

// The page behind a WebView: reports every main-frame navigation (typed,
// scripted, link, reload) before it happens and lets the view cancel it.
class WebPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit WebPage(QWebEngineProfile* profile, QObject* parent = nullptr);

    bool silent = false;

signals:
    void navigationRequested(const QUrl& url, bool* cancel);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;
};

// The embedded web view every page window uses.
//
// The view makes its page (and with the first page, the web engine) when it
// is first asked to do something with it or is shown; while the engine is
// held back (WebEngineStart.h) it keeps those requests and carries them out
// in order at the release.
//
// Document operations run in the current document in the order they are
// called. Reads are asynchronous: the callback gets std::nullopt when there is
// no such element or the document cannot answer. Every value handed into the
// page travels as a JSON string literal, never as code.
class WebView : public QWebEngineView {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);

    // Starts loading `address`; a "javascript:" address runs its script in
    // the current document instead.
    void Navigate(const QString& address);
    void Navigate2(const QString& address) { Navigate(address); }
    // Loads a page of the built-in site that the program shows on its own,
    // not at the user's request: the site does not count it as a look-up.
    void NavigateUnasked(const QString& address);
    void Refresh();
    void Refresh2() { Refresh(); }

    void setSilent(bool on);
    bool Silent() const { return silent_; }
    // Kept for the windows' set-up order; there is nothing to register here.
    void setRegisterAsBrowser(bool on) { registerAsBrowser_ = on; }
    bool RegisterAsBrowser() const { return registerAsBrowser_; }

    QString LocationURL() const;

    void ElementValue(const QString& id, std::function<void(std::optional<QString>)> done);
    void SetElementValue(const QString& id, const QString& value);
    void ElementChecked(const QString& id, std::function<void(std::optional<bool>)> done);
    // The checked states of several elements, read in one step.
    void ElementsChecked(const QStringList& ids, std::function<void(QList<std::optional<bool>>)> done);
    void ClickElement(const QString& id);
    void BodyInnerHTML(std::function<void(std::optional<QString>)> done);
    void SetBodyScroll(const QString& value);
    void SelectedText(std::function<void(QString)> done);

    // Runs a script in the current document; `done` gets its result.
    void RunScript(const QString& script, std::function<void(const QVariant&)> done = {});

    // Whether the view has made its page yet.
    bool HasPage() const { return page_ != nullptr; }
    // The view's page, made now if need be (which starts the web engine, held
    // back or not). Hides QWebEngineView::page(), which would make a page of
    // its own in the default profile.
    WebPage* page();

    // When the page's renderer process dies (killed, crashed, out of memory)
    // the view loads its page again; when it dies again within this time, the
    // view shows a short error page instead.
    static constexpr int kRendererRetryMs = 10000;
    static QString RendererErrorHtml();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

signals:
    // Before every navigation of the view; set *cancel to stop it. The
    // handler may start another navigation of this or another view.
    void BeforeNavigate2(const QString& address, bool* cancel);
    // A navigation has ended: its page (about:blank included) has loaded and
    // its elements are reachable, or it failed and the view shows an error
    // page. Cancelled navigations, and those replaced by a newer one, raise
    // nothing.
    void DocumentComplete(const QString& address);
    // A navigation failed (no network, refused, not found, an HTTP error
    // without a page of its own). Raised just before its DocumentComplete;
    // `statusCode` is the engine's error code for it.
    void NavigateError(const QString& address, int statusCode);

protected:
    bool event(QEvent* event) override;

private:
    void placeInTabChain(QWidget* drawingArea);
    // Runs `step` with the page: at once, or when the engine is let go.
    void withPage(std::function<void()> step);
    void makePage();
    void navigationAccepted(const QUrl& url);
    void loadingChanged(const QWebEngineLoadingInfo& info);
    void reportEnd(const QUrl& url, bool failed, int errorCode);
    void watchAwaited();
    void rendererTerminated(QWebEnginePage::RenderProcessTerminationStatus status);

    WebPage* page_ = nullptr;
    bool silent_ = false;
    bool registerAsBrowser_ = true;
    // Requests kept while the engine is held back, and the address the last
    // of them goes to.
    std::vector<std::function<void()>> pending_;
    QUrl pendingUrl_;
    // The latest navigation let through whose end has not been reported.
    QUrl awaited_;
    // A navigation the engine has not been seen to start, though another
    // load ended after it was let through: the engine then may never report
    // its end (a navigation started while the previous page was still
    // loading), so the view looks at the document itself.
    QTimer watch_;
    int watchTicks_ = 0;
    // Reported by the watch; a late report of the engine for it is dropped.
    QUrl reportedByWatch_;
    // When the renderer last died.
    QElapsedTimer rendererDied_;
    // The widget before the view in the window's Tab chain when it was made.
    QPointer<QWidget> tabAnchor_;
};

// `text` as a JavaScript string literal (JSON-escaped, quotes included).
QString JsLiteral(const QString& text);

}  // namespace wm
