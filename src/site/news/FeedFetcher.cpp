/*
 * Fetches one feed address over http or https and hands the outcome to a callback as a
 * FetchResult. Each fetch shares a small State among its signal handlers: the callback, the first
 * reason for giving up, and a flag set once the result has been delivered. The timer, redirect,
 * header and progress handlers only record a reason and abort the reply, while the finished
 * handler alone builds the result, choosing the recorded reason before the reply's own error. The
 * limits are copied when the fetch starts, so a later setLimits call leaves running fetches alone.
 */
#include "site/news/FeedFetcher.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace wm::site {

namespace {

// True only for a valid URL with a host and a scheme of http or https in any letter case; it
// checks both the first address and every redirect target.
bool isWeb(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// A jar that never takes a cookie.
class NoCookies : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    // Sending no cookies and refusing every cookie offered keeps the manager stateless between
    // feeds.
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

QString kilobytes(qint64 bytes)
{
    // Rounds up to whole kilobytes: the default 4194304 bytes reads "4096 KB", and a single byte
    // reads "1 KB".
    return QString::number((bytes + 1023) / 1024) + QStringLiteral(" KB");
}

}  // namespace

FeedFetcher::FeedFetcher(QObject* parent) : QObject(parent)
{
    // Parented to the manager, so the jar lives exactly as long as the manager.
    manager_.setCookieJar(new NoCookies(&manager_));
    manager_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

void FeedFetcher::fetch(const QUrl& url, Done done)
{
    if (!isWeb(url)) {
        // For a refused address the callback runs before fetch returns, with no request made.
        done(FetchResult{false, {}, QStringLiteral("Only http and https addresses are fetched.")});
        return;
    }
    QNetworkRequest request(url);
    // Redirects are followed up to the limit, never from https to http; one
    // that leaves http and https ends the fetch.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits_.maxRedirects);
    // Manual cookie control on both load and save, and AlwaysNetwork, mean nothing is read from or
    // written to a cookie store or a cache.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Wordmere news reader"));
    request.setRawHeader("Accept",
                         "application/rss+xml, application/atom+xml, application/xml;q=0.9, text/xml;q=0.9, */*;q=0.5");
    QNetworkReply* reply = manager_.get(request);

    // What ends the fetch first (the answer, the size, the clock or a bad
    // redirect) says why; the rest find it settled.
    struct State {
        Done done;
        QString error;
        bool finished = false;
    };
    auto state = std::make_shared<State>();
    state->done = std::move(done);
    const FetchLimits limits = limits_;
    // Only the first reason is kept; abort() makes the reply finish with a cancellation error,
    // which the finished handler then reports as this recorded reason.
    const auto abandon = [reply, state](const QString& why) {
        if (state->error.isEmpty())
            state->error = why;
        reply->abort();
    };

    // The timer is a child of the reply, so it is deleted with it and cannot fire afterwards; one
    // timeout covers the request and all its redirects.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply,
            [abandon, limits] { abandon(QStringLiteral("No answer within %1 seconds.").arg(limits.timeoutMs / 1000.0)); });
    timer->start(limits.timeoutMs);

    connect(reply, &QNetworkReply::redirected, reply, [abandon](const QUrl& to) {
        if (!isWeb(to))
            abandon(QStringLiteral("The feed was redirected to an address that is not http or https."));
    });
    // An announced Content-Length over the limit stops the fetch before the body arrives; an
    // answer without the header is caught by the progress check below.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, abandon, limits] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits.maxBytes)
            abandon(QStringLiteral("The feed is larger than %1.").arg(kilobytes(limits.maxBytes)));
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [abandon, limits](qint64 received, qint64) {
        if (received > limits.maxBytes)
            abandon(QStringLiteral("The feed is larger than %1.").arg(kilobytes(limits.maxBytes)));
    });
    // Queued deleteLater frees the reply after this handler; the flag keeps the callback to one
    // call even if finished were emitted again.
    connect(reply, &QNetworkReply::finished, this, [reply, state, limits] {
        reply->deleteLater();
        if (state->finished)
            return;
        state->finished = true;
        FetchResult result;
        if (!state->error.isEmpty()) {
            result.error = state->error;
        } else if (reply->error() == QNetworkReply::TooManyRedirectsError) {
            result.error = QStringLiteral("The feed was redirected more than %1 times.").arg(limits.maxRedirects);
        } else if (reply->error() != QNetworkReply::NoError) {
            // The status is 0 when no HTTP answer came, which selects the network error text
            // instead.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // A redirect the network layer itself refused to follow.
            if (status >= 300 && status < 400)
                result.error = QStringLiteral("The feed was redirected to an address that cannot be fetched "
                                              "(not http or https, or from https to http).");
            else
                result.error = status > 0 ? QStringLiteral("The server answered %1 %2.")
                                                .arg(status)
                                                .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                                          : QStringLiteral("The feed could not be fetched: %1.").arg(reply->errorString());
        } else {
            // Reading at most one byte past the limit is enough to tell an oversized body from one
            // exactly at the limit.
            result.body = reply->read(limits.maxBytes + 1);
            if (result.body.size() > limits.maxBytes) {
                result.body.clear();
                result.error = QStringLiteral("The feed is larger than %1.").arg(kilobytes(limits.maxBytes));
            } else {
                result.ok = true;
            }
        }
        state->done(result);
    });
}

}  // namespace wm::site
