/*
 * Keeps one state per feed address in a map, filled lazily from the disk cache the first time
 * state() touches it. refresh() starts a fetch for each listed feed that is not already fetching.
 * finish() posts a successful body to the service's one-worker queue, where DigestFeed parses it
 * and stores a JSON copy. The result returns through a queued call to settle(), which updates the
 * state and emits fetched. A failed fetch or a refused post settles at once with an error, which
 * leaves the previous copy readable; overview() and article() build their JSON from the states of
 * the addresses currently listed.
 */
#include "site/news/NewsService.h"

#include "site/news/HtmlSanitizer.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace wm::site {

namespace {

QString iso(const QDateTime& when)
{
    // An invalid date becomes an empty string rather than text, and every valid one is written in
    // UTC so stamps from different feeds compare as strings.
    return when.isValid() ? when.toUTC().toString(Qt::ISODate) : QString();
}

QJsonArray enclosuresJson(const std::vector<Enclosure>& enclosures)
{
    QJsonArray list;
    for (const Enclosure& e : enclosures)
        list.append(QJsonObject{{"url", e.url}, {"type", e.type}});
    return list;
}

}  // namespace

NewsService::NewsService(QString feedsFile, QString cacheFolder, QObject* parent)
    : QObject(parent), list_(std::move(feedsFile)), cache_(std::move(cacheFolder)),
      work_(std::make_unique<WorkQueue>(kWorkers, WorkQueue::kWaiting))
{}

NewsService::~NewsService()
{
    // No fetch ends into a service half gone; a feed being read is finished
    // first, and what it gives back goes with the service.
    fetcher_.reset();
    work_.reset();
}

void NewsService::setLimits(const FetchLimits& fetch, const FeedLimits& feed)
{
    fetchLimits_ = fetch;
    feedLimits_ = feed;
    // Before the first fetch there is no fetcher; refresh() hands it fetchLimits_ when it makes
    // one. feedLimits_ is read at each finish(), so new feed limits apply from the next fetch on.
    if (fetcher_)
        fetcher_->setLimits(fetch);
}

bool NewsService::setFeeds(const QStringList& addresses, QString* error)
{
    // The list is saved before any state is dropped, so a failed save leaves both the file and the
    // states as they were.
    if (!list_.save(addresses, error))
        return false;
    for (auto it = states_.begin(); it != states_.end();)
        it = addresses.contains(it->first) || it->second.fetching ? std::next(it) : states_.erase(it);
    return true;
}

QString NewsService::ArticleId(const QString& feedAddress, const FeedItem& item)
{
    // The id is the first 20 hex digits (80 bits) of SHA-256 over the address, a newline and the
    // item's id. The same item in two feeds gets two ids, and an item keeps its id across
    // refreshes as long as its own id does not change.
    return QString::fromLatin1(
        QCryptographicHash::hash((feedAddress + u'\n' + item.id).toUtf8(), QCryptographicHash::Sha256).toHex().left(20));
}

QByteArray NewsService::FeedToJson(const Feed& feed, const QDateTime& fetched)
{
    QJsonArray items;
    for (const FeedItem& item : feed.items)
        items.append(QJsonObject{{"id", item.id},
                                 {"title", item.title},
                                 {"link", item.link},
                                 {"date", iso(item.date)},
                                 {"html", item.html},
                                 {"enclosures", enclosuresJson(item.enclosures)}});
    const QJsonObject json{{"title", feed.title},
                           {"link", feed.link},
                           {"language", feed.language},
                           {"fetched", iso(fetched)},
                           {"items", items}};
    // The field names here must match the ones FeedFromJson reads back.
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

std::optional<std::pair<Feed, QDateTime>> NewsService::FeedFromJson(const QByteArray& bytes)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    // Bytes that are not a JSON object give nothing, and state() then leaves the feed without a
    // copy. Missing fields read as empty strings and invalid dates.
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject json = doc.object();
    Feed feed;
    feed.title = json.value("title").toString();
    feed.link = json.value("link").toString();
    feed.language = json.value("language").toString();
    for (const auto& v : json.value("items").toArray()) {
        const QJsonObject o = v.toObject();
        FeedItem item;
        item.id = o.value("id").toString();
        item.title = o.value("title").toString();
        item.link = o.value("link").toString();
        item.date = QDateTime::fromString(o.value("date").toString(), Qt::ISODate);
        // Sanitised again: the copy is a file anyone of this user may change.
        item.html = SanitizeHtml(o.value("html").toString());
        for (const auto& e : o.value("enclosures").toArray()) {
            // Only http and https enclosures are kept, so a changed copy cannot bring in links of
            // any other scheme.
            const QUrl url(e.toObject().value("url").toString());
            if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
                item.enclosures.push_back(Enclosure{url.toString(), e.toObject().value("type").toString()});
        }
        feed.items.push_back(std::move(item));
    }
    const QDateTime fetched = QDateTime::fromString(json.value("fetched").toString(), Qt::ISODate);
    return std::make_pair(std::move(feed), fetched);
}

NewsService::State& NewsService::state(const QString& address)
{
    // operator[] makes a default state for an unknown address. `loaded` is set before the read, so
    // a cache that is missing or unreadable is tried only once per entry.
    State& s = states_[address];
    if (!s.loaded) {
        s.loaded = true;
        if (const auto bytes = cache_.load(address)) {
            if (auto copy = FeedFromJson(*bytes)) {
                s.feed = std::move(copy->first);
                s.fetched = copy->second;
                s.have = true;
                s.copied = true;
            }
        }
    }
    return s;
}

void NewsService::refresh()
{
    // The list file is read again on each call, so an address added since the last call is fetched
    // too.
    for (const QString& address : list_.load()) {
        State& s = state(address);
        // A feed still being fetched is skipped, so repeated refreshes never start a second fetch
        // of the same address.
        if (s.fetching)
            continue;
        // settle() clears this flag on every outcome: failure, busy queue or success.
        s.fetching = true;
        if (!fetcher_) {
            fetcher_ = std::make_unique<FeedFetcher>();
            fetcher_->setLimits(fetchLimits_);
        }
        // The callback captures `this`; the destructor resets fetcher_ first, so no callback
        // outlives the service.
        fetcher_->fetch(QUrl(address), [this, address](const FetchResult& result) { finish(address, result); });
    }
}

NewsService::Digest NewsService::DigestFeed(const QString& address, const QByteArray& body, const FeedLimits& limits,
                                            NewsCache cache)
{
    // Static and run on the worker: it touches only its arguments, never the service's members.
    Digest out;
    out.parsed = ParseFeed(body, QUrl(address), limits);
    if (out.parsed.ok) {
        // The time stamp is taken only on a successful parse. `copied` is true only when the store
        // succeeded, so a feed can be current in memory without a copy on disk.
        out.fetched = QDateTime::currentDateTimeUtc();
        out.copied = cache.store(address, FeedToJson(out.parsed.feed, out.fetched));
    }
    return out;
}

void NewsService::finish(const QString& address, const FetchResult& result)
{
    // A failed fetch skips the worker and settles on this thread with the fetcher's reason.
    if (!result.ok) {
        Digest failed;
        failed.parsed.error = result.error;
        settle(address, std::move(failed));
        return;
    }
    // The worker reads only what it is given: the bytes, the limits and a
    // copy of where the copies go.
    const bool posted = work_->post([this, address, body = result.body, limits = feedLimits_, cache = cache_] {
        Digest digest = DigestFeed(address, body, limits, cache);
        // The service waits for its worker before it goes, and a call still
        // queued for it then is dropped with it.
        QMetaObject::invokeMethod(
            this, [this, address, digest = std::move(digest)]() mutable { settle(address, std::move(digest)); },
            Qt::QueuedConnection);
    });
    // The queue refused the work: the feed settles as failed with a busy message and keeps its
    // previous copy.
    if (!posted) {
        Digest busy;
        busy.parsed.error = QStringLiteral("Wordmere is busy with other requests. Try again in a moment.");
        settle(address, std::move(busy));
    }
}

void NewsService::settle(const QString& address, Digest digest)
{
    State& s = state(address);
    s.fetching = false;
    // On failure only `error` changes; the feed, its fetched time, `have` and `copied` stay, so
    // the last copy is still shown next to the reason.
    if (!digest.parsed.ok) {
        s.error = digest.parsed.error;
    } else {
        s.error.clear();
        s.feed = std::move(digest.parsed.feed);
        s.fetched = digest.fetched;
        s.have = true;
        s.copied = digest.copied;
    }
    emit fetched(address);
}

bool NewsService::busy() const
{
    // This also counts addresses that setFeeds() removed while their fetch was still running.
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s.second.fetching; });
}

QJsonObject NewsService::overview()
{
    struct Row {
        QDateTime date;
        QJsonObject json;
    };
    std::vector<Row> rows;
    QJsonArray feeds;
    const QStringList addresses = list_.load();
    for (int i = 0; i < addresses.size(); ++i) {
        const QString& address = addresses[i];
        State& s = state(address);
        const QString source = s.feed.title.isEmpty() ? QUrl(address).host() : s.feed.title;
        feeds.append(QJsonObject{{"address", address},
                                 {"title", s.have ? source : QString()},
                                 {"language", s.feed.language},
                                 {"fetched", iso(s.fetched)},
                                 {"error", s.error},
                                 {"fetching", s.fetching},
                                 {"copied", s.copied},
                                 {"articles", int(s.feed.items.size())}});
        for (const FeedItem& item : s.feed.items)
            rows.push_back(
                Row{item.date, QJsonObject{{"id", ArticleId(address, item)},
                                           {"title", item.title.isEmpty() ? QStringLiteral("(untitled)") : item.title},
                                           {"source", source},
                                           {"feed", i},
                                           {"date", iso(item.date)},
                                           {"media", !item.enclosures.empty()}}});
    }
    // Newest first; articles without a date after those with one.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        // std::stable_sort keeps list order among articles with equal dates and among undated
        // articles.
        if (a.date.isValid() != b.date.isValid())
            return a.date.isValid();
        return a.date > b.date;
    });
    QJsonArray articles;
    // The cap applies after sorting, so the oldest articles are dropped; three feeds of 150
    // articles each give 450 rows, of which the newest 300 are sent.
    for (std::size_t i = 0; i < rows.size() && i < std::size_t(kMaxArticles); ++i)
        articles.append(rows[i].json);
    return QJsonObject{{"busy", busy()}, {"feeds", feeds}, {"articles", articles}};
}

std::optional<QJsonObject> NewsService::article(const QString& id)
{
    // Each item of each listed feed is hashed and compared, and the first match is returned.
    // Because state() is called, this can load caches that have not been read yet.
    for (const QString& address : list_.load()) {
        State& s = state(address);
        for (const FeedItem& item : s.feed.items) {
            if (ArticleId(address, item) != id)
                continue;
            return QJsonObject{{"id", id},
                               {"title", item.title},
                               {"source", s.feed.title.isEmpty() ? QUrl(address).host() : s.feed.title},
                               {"language", s.feed.language},
                               {"link", item.link},
                               {"date", iso(item.date)},
                               {"fetched", iso(s.fetched)},
                               {"html", item.html},
                               {"enclosures", enclosuresJson(item.enclosures)}};
        }
    }
    return std::nullopt;
}

}  // namespace wm::site
