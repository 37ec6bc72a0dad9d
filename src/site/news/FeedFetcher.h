#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace wm::site {

// How far one fetch may go.
struct FetchLimits {
    qint64 maxBytes = qint64{4} * 1024 * 1024;
    int timeoutMs = 20000;  // for the whole fetch, redirects included
    int maxRedirects = 5;
};

struct FetchResult {
    bool ok = false;
    QByteArray body;
    QString error;  // one line for the user when not ok
};

// Fetches feeds over http and https only. Every redirect is checked (http or
// https again, at most `maxRedirects`), an answer larger than `maxBytes` is
// abandoned as soon as that shows, and a fetch that takes longer than
// `timeoutMs` in all is cancelled. No cookies are sent or kept.
class FeedFetcher : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const FetchResult&)>;

    explicit FeedFetcher(QObject* parent = nullptr);

    void setLimits(const FetchLimits& limits) { limits_ = limits; }
    const FetchLimits& limits() const { return limits_; }

    // Starts a fetch; `done` runs once, on this object's thread, when it
    // ends (at once, for an address that is not http or https).
    void fetch(const QUrl& url, Done done);

private:
    QNetworkAccessManager manager_;
    FetchLimits limits_;
};

}  // namespace wm::site
