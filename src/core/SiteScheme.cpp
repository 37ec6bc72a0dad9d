/*
 * Registers the built-in scheme with the web engine and serves each request by asking the
 * installed responder for a page and handing its body to the job.
 */
#include "core/SiteScheme.h"

#include "core/WebProfile.h"

#include <QBuffer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace wm {

void RegisterSiteScheme()
{
    QWebEngineUrlScheme scheme(kSiteScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // The site's pages count as a secure origin, may reach local content and can be fetched across
    // origins.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                    QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void SiteSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (!responder_) {
        // With no responder installed, every address fails as not found.
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const SiteReply reply = responder_->respond(job->requestUrl());
    // Parented to the job, the buffer is freed together with it.
    auto* buffer = new QBuffer(job);
    buffer->setData(reply.body);
    buffer->open(QIODevice::ReadOnly);
    job->reply(reply.mimeType, buffer);
}

void InstallSiteResponder(std::shared_ptr<SiteResponder> responder)
{
    // SchemeHandler builds the web profile on first use, so installing a responder also sets the
    // profile up.
    SiteSchemeHandler* handler = SchemeHandler();
    handler->setResponder(std::move(responder));
}

}  // namespace wm
