#include "ui/SiteScheme.h"

#include "ui/WebProfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <algorithm>

namespace wm {

void RegisterSiteScheme()
{
    QWebEngineUrlScheme scheme(kSiteScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                    QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void SiteSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (!responder_) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const QMap<QByteArray, QByteArray> headers = job->requestHeaders();
    const bool unasked = std::any_of(headers.keyBegin(), headers.keyEnd(), [](const QByteArray& name) {
        return name.compare(kUnaskedHeader, Qt::CaseInsensitive) == 0;
    });
    // A slow page is made on another thread and comes back here later; by
    // then the page that asked may have gone (navigated away, closed), and
    // its job with it.
    responder_->respondLater(job->requestUrl(), unasked ? SiteResponder::Asked::Unasked : SiteResponder::Asked::ByUser,
                             [job = QPointer<QWebEngineUrlRequestJob>(job)](const SiteReply& reply) {
                                 if (!job)
                                     return;
                                 auto* buffer = new QBuffer(job.data());
                                 buffer->setData(reply.body);
                                 buffer->open(QIODevice::ReadOnly);
                                 // A job of this Qt version takes no response headers: the site's pages
                                 // carry their content security policy in a <meta> element at the top of
                                 // their head instead (the same policy wordmere-site sends as a header,
                                 // less frame-ancestors, which only a header can give).
                                 job->reply(reply.mimeType, buffer);
                             });
}

namespace {

std::shared_ptr<SiteResponder>& installed()
{
    static std::shared_ptr<SiteResponder> responder;
    return responder;
}

void dropInstalled()
{
    installed().reset();
}

}  // namespace

void InstallSiteResponder(std::shared_ptr<SiteResponder> responder)
{
    // Goes with the application object, as the profile's handler does: what
    // it holds may need the toolkit to end.
    static const bool dropped = (qAddPostRoutine(dropInstalled), true);
    Q_UNUSED(dropped);
    installed() = responder;
    if (WebProfileMade())
        SchemeHandler()->setResponder(std::move(responder));
}

std::shared_ptr<SiteResponder> InstalledSiteResponder()
{
    return installed();
}

}  // namespace wm
