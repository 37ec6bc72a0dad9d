#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace wm::site {

// Copies of fetched feeds, one file a feed in a folder of their own
// ($XDG_CACHE_HOME/wordmere/news/ for the program). Files are replaced
// atomically, so a reader never sees half a copy; when the folder grows
// beyond its bound, the copies fetched longest ago go first.
class NewsCache {
public:
    static constexpr qint64 kDefaultMaxBytes = qint64{32} * 1024 * 1024;

    explicit NewsCache(QString folder, qint64 maxBytes = kDefaultMaxBytes);

    // $XDG_CACHE_HOME/wordmere/news (~/.cache when the variable is not an
    // absolute path).
    static QString DefaultFolder();

    const QString& folder() const { return folder_; }
    bool store(const QString& feedAddress, const QByteArray& bytes);
    std::optional<QByteArray> load(const QString& feedAddress) const;
    // The file that holds a feed's copy.
    QString fileFor(const QString& feedAddress) const;
    // Removes the oldest copies until the folder is within its bound;
    // `keep` is never removed.
    void trim(const QString& keep = {});

private:
    QString folder_;
    qint64 maxBytes_;
};

}  // namespace wm::site
