#pragma once

// Helpers for tests that run the program's windows in this process, with the
// real web engine and the built-in site.
#include "ui/SiteScheme.h"

#include <QString>

#include <functional>
#include <memory>

namespace wm {
class WebView;
}

namespace wmtest {

// The built-in site, with the update page (/About/VOA.htm) replaced by
// `updatePage`.
class SiteWithUpdatePage : public wm::SiteResponder {
public:
    explicit SiteWithUpdatePage(QString page = QStringLiteral("<html><body>no marker here</body></html>"));
    wm::SiteReply respond(const QUrl& url) override;
    wm::SiteReply respondUnasked(const QUrl& url) override;

    QString updatePage;

private:
    std::shared_ptr<wm::SiteResponder> site_;
};

// Clears this test program's settings, serves the built-in site and answers
// every message box with OK and every spoken message with nothing.
void StartQuietProgram();

// A box of the speech control about its engine or outputs: in a test program
// without a speech engine these come at start-up, and the tests of the
// program's own boxes leave them aside.
bool IsSpeechControlBox(const QString& text);
// Puts message boxes and spoken messages back and clears the settings again.
void EndQuietProgram();

// Waits (20 s at most) for the view to complete a page whose address
// `accept`s; returns that address, or an empty one.
QString WaitForPage(wm::WebView* view, const std::function<bool(const QString&)>& accept);

// The text of the view's page body.
QString BodyText(wm::WebView* view);

}  // namespace wmtest
