#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <vector>

namespace wm::site {

// A podcast's or video's file attached to an article.
struct Enclosure {
    QString url;
    QString type;  // "audio/mpeg", "video/mp4", ...
};

struct FeedItem {
    QString id;      // the feed's own id (guid, Atom id), else the link or title
    QString title;   // plain text
    QString link;    // the article on the web (http or https only), or empty
    QDateTime date;  // UTC; invalid when the feed gives none
    QString html;    // the article as the feed gives it, sanitised
    std::vector<Enclosure> enclosures;
};

struct Feed {
    QString title;
    QString link;
    QString language;  // "en", "tr", ... from the feed; empty when not given
    std::vector<FeedItem> items;
};

struct FeedLimits {
    int maxItems = 100;
    // The HTML of one article beyond this is cut (and the cut marked).
    qsizetype maxArticleChars = qsizetype{256} * 1024;
};

// A parsed feed, or why the bytes are not one.
struct ParsedFeed {
    bool ok = false;
    Feed feed;
    QString error;
};

// Reads an RSS 2.0 (or RSS 1.0) or Atom document. `address` is where it came
// from: relative links in it are resolved against it. The articles' HTML is
// sanitised (see SanitizeHtml); a document that is not well-formed XML, or
// not a feed, gives an error line instead.
ParsedFeed ParseFeed(const QByteArray& xml, const QUrl& address, const FeedLimits& limits = {});

}  // namespace wm::site
