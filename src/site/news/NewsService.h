#pragma once

#include "site/news/FeedFetcher.h"
#include "site/news/FeedList.h"
#include "site/news/FeedParser.h"
#include "site/news/NewsCache.h"

#include "site/WorkQueue.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>

#include <map>
#include <memory>
#include <optional>

namespace wm::site {

// The news reader's side in the program: the list of feeds, their fetching
// (by the program, never by the page) and the copies kept for reading
// offline. A feed that cannot be fetched keeps its last copy and says why.
//
// A fetched feed is parsed, sanitised and copied to disk on a worker of the
// service's own, so that the thread that serves pages keeps answering while
// a large feed is read. Everything else (the feeds' state, the list, the
// fetches) lives on the thread that made the service; the worker only gets
// the fetched bytes and hands back what it made of them.
class NewsService : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxArticles = 300;
    // One worker: the copies are written one at a time, and the site's own
    // workers keep the other core.
    static constexpr int kWorkers = 1;

    NewsService(QString feedsFile, QString cacheFolder, QObject* parent = nullptr);
    ~NewsService() override;

    FeedList& list() { return list_; }
    NewsCache& cache() { return cache_; }
    void setLimits(const FetchLimits& fetch, const FeedLimits& feed);

    QStringList feeds() const { return list_.load(); }
    // Saves a new list; false when the file cannot be written (the old list
    // is then kept), with the reason in `error`.
    bool setFeeds(const QStringList& addresses, QString* error = nullptr);

    // Fetches every feed of the list that is not being fetched already.
    void refresh();
    bool busy() const;

    // The feeds with their state and the newest articles across them:
    // {"busy", "feeds": [{address, title, language, fetched, error,
    // fetching, copied, articles}], "articles": [{id, title, source, feed, date,
    // media}]}, newest first.
    QJsonObject overview();
    // One article: {id, title, source, language, link, date, fetched, html,
    // enclosures: [{url, type}]}.
    std::optional<QJsonObject> article(const QString& id);

    // The id of an article of a feed.
    static QString ArticleId(const QString& feedAddress, const FeedItem& item);
    // A feed as its cache copy holds it, and back.
    static QByteArray FeedToJson(const Feed& feed, const QDateTime& fetched);
    static std::optional<std::pair<Feed, QDateTime>> FeedFromJson(const QByteArray& json);

    // The worker that reads fetched feeds (tests hold its work back through
    // its gate).
    WorkQueue& work() { return *work_; }

signals:
    // A fetch of `address` ended (with or without success).
    void fetched(const QString& address);

private:
    struct State {
        bool loaded = false;  // the cache was read
        bool have = false;    // `feed` holds a copy
        Feed feed;
        QDateTime fetched;
        QString error;
        bool fetching = false;
        bool copied = false;  // a copy on disk holds `feed`
    };
    // What the worker makes of a fetched feed: the feed (or why it is not
    // one), when it was read, and whether its copy was written.
    struct Digest {
        ParsedFeed parsed;
        QDateTime fetched;
        bool copied = false;
    };
    static Digest DigestFeed(const QString& address, const QByteArray& body, const FeedLimits& limits, NewsCache cache);
    State& state(const QString& address);
    // A fetch ended: its bytes go to the worker.
    void finish(const QString& address, const FetchResult& result);
    // Back on the service's thread: the feed's state takes what the worker made.
    void settle(const QString& address, Digest digest);

    FeedList list_;
    NewsCache cache_;
    std::unique_ptr<FeedFetcher> fetcher_;  // made at the first fetch
    FetchLimits fetchLimits_;
    FeedLimits feedLimits_;
    std::map<QString, State> states_;
    // Last: gone first, waiting for the feed it is reading.
    std::unique_ptr<WorkQueue> work_;
};

}  // namespace wm::site
