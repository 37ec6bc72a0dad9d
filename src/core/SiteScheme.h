#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include <memory>

namespace wm {

// The scheme of the built-in site: wordmere://home/..., wordmere://babylon/...
inline constexpr char kSiteScheme[] = "wordmere";

struct SiteReply {
    QByteArray mimeType = "text/html; charset=utf-8";
    QByteArray body;
};

// Answers requests for addresses of the built-in site. The site supplies the
// real one; tests install fixture pages.
class SiteResponder {
public:
    virtual ~SiteResponder() = default;
    virtual SiteReply respond(const QUrl& url) = 0;
};

// Registers the scheme with the web engine. Must run before the application
// object is created.
void RegisterSiteScheme();

// Serves the scheme through `responder` in the program's web profile (it
// replaces any responder installed before).
void InstallSiteResponder(std::shared_ptr<SiteResponder> responder);

class SiteSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    explicit SiteSchemeHandler(QObject* parent = nullptr) : QWebEngineUrlSchemeHandler(parent) {}
    void setResponder(std::shared_ptr<SiteResponder> responder) { responder_ = std::move(responder); }
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    std::shared_ptr<SiteResponder> responder_;
};

}  // namespace wm
