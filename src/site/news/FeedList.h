#pragma once

#include <QString>
#include <QStringList>

namespace wm::site {

// The news reader's feeds, kept in a text file ("feeds.txt" in the settings
// folder): one address a line, "#" starts a comment. While the file does not
// exist the default list is used; saving writes the whole list.
class FeedList {
public:
    static constexpr int kMaxFeeds = 50;

    explicit FeedList(QString path) : path_(std::move(path)) {}

    // "feeds.txt" in `folder`.
    static QString PathIn(const QString& folder);
    // Public feeds for learners of English and one Turkish news feed.
    static QStringList Defaults();
    // The address in its normal form when it is one the reader may fetch:
    // http or https with a host, no user name or password. Empty otherwise.
    static QString CheckAddress(const QString& text);

    const QString& path() const { return path_; }
    // The addresses in order; bad lines and repeats are left out.
    QStringList load() const;
    // Writes the list whole or not at all. False when the file cannot be
    // written (the old list is then as it was), with the reason in `error`.
    bool save(const QStringList& addresses, QString* error = nullptr) const;

    // Parses the text of a list file.
    static QStringList Parse(const QString& text);

private:
    QString path_;
};

}  // namespace wm::site
