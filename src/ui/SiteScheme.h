#pragma once

#include "core/SiteResponder.h"

#include <QWebEngineUrlSchemeHandler>

#include <memory>

namespace wm {

// Registers the scheme with the web engine. Must run before the application
// object is created.
void RegisterSiteScheme();

// Serves the scheme through `responder` in the program's web profile (it
// replaces any responder installed before). Installing makes no profile: one
// made later serves through the responder installed last.
void InstallSiteResponder(std::shared_ptr<SiteResponder> responder);
std::shared_ptr<SiteResponder> InstalledSiteResponder();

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
