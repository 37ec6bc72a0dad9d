/*
 * Turns the bytes of an RSS 2.0, RSS 1.0 or Atom document into a ParsedFeed: the feed's title,
 * link and language and up to maxItems items, or a one-line error. The root element picks the
 * branch; rssItem and atomEntry each consume one item's children and leave the reader on its end
 * tag, so the outer loops carry on from there. Small helpers normalise titles, addresses, dates
 * and Atom text constructs, and finish cuts each item's HTML to maxArticleChars and sanitises it
 * against the item's link or else the feed's address. An XML error anywhere, even after the items
 * were read, fails the whole feed.
 */
#include "site/news/FeedParser.h"

#include "site/Html.h"
#include "site/news/HtmlSanitizer.h"

#include <QXmlStreamReader>

namespace wm::site {

namespace {

// Titles and ids are cut to this many characters.
constexpr qsizetype kMaxTitle = 400;

// The namespace whose "encoded" element carries an item's full HTML; rssItem prefers it over the
// description.
const QLatin1String kContentNs("http://purl.org/rss/1.0/modules/content/");

QString plainTitle(const QString& text)
{
    QString title = HtmlToText(text);
    // A title longer than 400 keeps 399 characters plus an ellipsis, so the result is exactly 400
    // long.
    if (title.size() > kMaxTitle)
        title = title.left(kMaxTitle - 1) + QChar(0x2026);
    return title;
}

QString webAddress(const QString& text, const QUrl& base)
{
    QUrl url(text.trimmed());
    // A relative address such as "item/7" is resolved against the base; any scheme other than http
    // or https yields an empty string, which callers take as no address.
    if (url.isRelative() && base.isValid())
        url = base.resolved(url);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url.toString(QUrl::FullyEncoded);
}

QDateTime parseDate(const QString& text)
{
    const QString t = text.trimmed();
    // RFC 2822 (RSS) is tried first, then ISO 8601 with and without milliseconds (Atom); the
    // result is in UTC or invalid.
    QDateTime date = QDateTime::fromString(t, Qt::RFC2822Date);
    if (!date.isValid())
        date = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!date.isValid())
        date = QDateTime::fromString(t, Qt::ISODate);
    // Some feeds write "GMT" or a zone name RFC 2822 parsing does not take.
    if (!date.isValid() && t.size() > 4) {
        const qsizetype space = t.lastIndexOf(u' ');
        if (space > 0)
            date = QDateTime::fromString(t.left(space) + QStringLiteral(" +0000"), Qt::RFC2822Date);
    }
    return date.isValid() ? date.toUTC() : QDateTime();
}

// The markup inside the current element, written back as text (Atom's
// type="xhtml" content), up to its end tag.
QString innerXml(QXmlStreamReader& xml)
{
    QString out;
    // Depth starts at 1 because the reader stands on the element's own start tag; that element's
    // end tag brings depth to 0 and is not written. Attribute values and text are escaped, other
    // tokens are dropped, and only local names are written.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            out += u'<' + xml.name().toString();
            for (const QXmlStreamAttribute& a : xml.attributes())
                out += u' ' + a.name().toString() + QStringLiteral("=\"") + Escape(a.value().toString()) + u'"';
            out += u'>';
            break;
        case QXmlStreamReader::EndElement:
            if (--depth > 0)
                out += QStringLiteral("</") + xml.name().toString() + u'>';
            break;
        case QXmlStreamReader::Characters:
            out += Escape(xml.text().toString());
            break;
        default:
            break;
        }
    }
    return out;
}

// An Atom text construct (title, summary, content) as HTML.
QString atomHtml(QXmlStreamReader& xml)
{
    // "xhtml" keeps the child markup, "html" keeps the text as markup for the sanitiser, and plain
    // or missing types are escaped with newlines turned into <br>.
    const QString type = xml.attributes().value(QLatin1String("type")).toString().toLower();
    if (type == QLatin1String("xhtml"))
        return innerXml(xml);
    QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    if (type == QLatin1String("html") || type == QLatin1String("text/html"))
        return text;
    return Escape(text).replace(u'\n', QStringLiteral("<br>"));
}

QString cut(QString html, const FeedLimits& limits)
{
    if (html.size() <= limits.maxArticleChars)
        return html;
    // With maxArticleChars at 1000, a 1500-character article keeps its first 1000 characters
    // followed by " [...]".
    return html.left(limits.maxArticleChars) + QStringLiteral(" [...]");
}

bool isMedia(const QString& type)
{
    return type.startsWith(QLatin1String("audio/")) || type.startsWith(QLatin1String("video/"));
}

void addEnclosure(FeedItem& item, const QString& url, const QString& type, const QUrl& base)
{
    const QString address = webAddress(url, base);
    const QString t = type.trimmed().toLower();
    // Only audio or video with an http or https address is kept, at most four per item and without
    // repeats.
    if (address.isEmpty() || !isMedia(t) || item.enclosures.size() >= 4)
        return;
    for (const Enclosure& e : item.enclosures)
        if (e.url == address)
            return;
    item.enclosures.push_back(Enclosure{address, t});
}

void finish(FeedItem& item, QString html, const QUrl& base, const FeedLimits& limits)
{
    // Relative links in the article resolve against the item's own link when it has one; an item
    // with no id falls back to its link, then to its title.
    item.html = SanitizeHtml(cut(std::move(html), limits), item.link.isEmpty() ? base : QUrl(item.link));
    if (item.id.isEmpty())
        item.id = item.link.isEmpty() ? item.title : item.link;
}

FeedItem rssItem(QXmlStreamReader& xml, const QUrl& base, const FeedLimits& limits)
{
    FeedItem item;
    QString description, content;
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        // Elements with no namespace or the RSS 1.0 namespace are read; other extension elements
        // are skipped, apart from the encoded content above.
        const bool plain = xml.namespaceUri().isEmpty() || xml.namespaceUri() == QLatin1String("http://purl.org/rss/1.0/");
        if (name == QLatin1String("encoded") && xml.namespaceUri() == kContentNs) {
            content = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            continue;
        }
        if (!plain) {
            xml.skipCurrentElement();
            continue;
        }
        if (name == QLatin1String("title")) {
            item.title = plainTitle(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (name == QLatin1String("link")) {
            item.link = webAddress(xml.readElementText(QXmlStreamReader::IncludeChildElements), base);
        } else if (name == QLatin1String("guid")) {
            item.id = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().left(kMaxTitle);
        } else if (name == QLatin1String("pubDate")) {
            item.date = parseDate(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (name == QLatin1String("description")) {
            description = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (name == QLatin1String("enclosure")) {
            // The attributes are read before skipping, since skipping moves the reader past the
            // element.
            addEnclosure(item, xml.attributes().value(QLatin1String("url")).toString(),
                         xml.attributes().value(QLatin1String("type")).toString(), base);
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    // Full content wins over the description when both are present.
    finish(item, content.isEmpty() ? description : content, base, limits);
    return item;
}

FeedItem atomEntry(QXmlStreamReader& xml, const QUrl& base, const FeedLimits& limits)
{
    FeedItem item;
    QString summary, content;
    QDateTime updated;
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("title")) {
            item.title = plainTitle(atomHtml(xml));
        } else if (name == QLatin1String("link")) {
            const auto attributes = xml.attributes();
            const QString rel = attributes.value(QLatin1String("rel")).toString();
            const QString href = attributes.value(QLatin1String("href")).toString();
            // Only rel-less or "alternate" links set the item's link, and only the first of them
            // counts.
            if (rel == QLatin1String("enclosure"))
                addEnclosure(item, href, attributes.value(QLatin1String("type")).toString(), base);
            else if ((rel.isEmpty() || rel == QLatin1String("alternate")) && item.link.isEmpty())
                item.link = webAddress(href, base);
            xml.skipCurrentElement();
        } else if (name == QLatin1String("id")) {
            item.id = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().left(kMaxTitle);
        } else if (name == QLatin1String("published")) {
            item.date = parseDate(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (name == QLatin1String("updated")) {
            updated = parseDate(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (name == QLatin1String("summary")) {
            summary = atomHtml(xml);
        } else if (name == QLatin1String("content")) {
            // Content given by reference ("src") has no inline text; it is kept as an enclosure
            // when its type is audio or video.
            const QString src = xml.attributes().value(QLatin1String("src")).toString();
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            if (!src.isEmpty()) {
                addEnclosure(item, src, type, base);
                xml.skipCurrentElement();
            } else {
                content = atomHtml(xml);
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // The published date is preferred; updated stands in when published is missing or unreadable.
    if (!item.date.isValid())
        item.date = updated;
    finish(item, content.isEmpty() ? summary : content, base, limits);
    return item;
}

QString notWellFormed(const QXmlStreamReader& xml)
{
    // Trailing dots are stripped so the message ends in a single ").".
    QString why = xml.errorString().simplified();
    while (why.endsWith(u'.'))
        why.chop(1);
    return QStringLiteral("The feed is not well-formed XML (line %1: %2).").arg(xml.lineNumber()).arg(why);
}

}  // namespace

ParsedFeed ParseFeed(const QByteArray& bytes, const QUrl& address, const FeedLimits& limits)
{
    ParsedFeed parsed;
    // Whitespace-only input counts as empty before any XML is read.
    if (bytes.trimmed().isEmpty()) {
        parsed.error = QStringLiteral("The feed is empty.");
        return parsed;
    }
    QXmlStreamReader xml(bytes);
    // No single entity may expand to more than 1024 characters.
    xml.setEntityExpansionLimit(1024);
    if (!xml.readNextStartElement()) {
        parsed.error = xml.hasError() ? notWellFormed(xml) : QStringLiteral("The feed is empty.");
        return parsed;
    }
    Feed& feed = parsed.feed;
    const auto root = xml.name();
    const bool atom = root == QLatin1String("feed");
    // "feed" is Atom, "rss" is RSS 2.0 and "RDF" is the local name of RSS 1.0's root; any other
    // root is named in the error, cut to 40 characters.
    if (!atom && root != QLatin1String("rss") && root != QLatin1String("RDF")) {
        parsed.error =
            QStringLiteral("This address gives no RSS or Atom feed (its document is <%1>).").arg(root.toString().left(40));
        return parsed;
    }
    // The root's xml:lang is a first guess; an RSS channel's language element replaces it.
    feed.language = xml.attributes().value(QLatin1String("xml:lang")).toString();
    const auto readItem = [&](bool rss) {
        // Items beyond maxItems are skipped rather than read, but the rest of the document is
        // still parsed for errors.
        if (int(feed.items.size()) < limits.maxItems)
            feed.items.push_back(rss ? rssItem(xml, address, limits) : atomEntry(xml, address, limits));
        else
            xml.skipCurrentElement();
    };
    if (atom) {
        while (xml.readNextStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("entry")) {
                readItem(false);
            } else if (name == QLatin1String("title")) {
                feed.title = plainTitle(atomHtml(xml));
            } else if (name == QLatin1String("link")) {
                const QString rel = xml.attributes().value(QLatin1String("rel")).toString();
                if (rel.isEmpty() || rel == QLatin1String("alternate"))
                    feed.link = webAddress(xml.attributes().value(QLatin1String("href")).toString(), address);
                xml.skipCurrentElement();
            } else {
                xml.skipCurrentElement();
            }
        }
    } else {
        // RSS 2.0 has its items inside the channel, RSS 1.0 beside it.
        while (xml.readNextStartElement()) {
            // RSS 1.0 items sit beside the channel at the top level.
            if (xml.name() == QLatin1String("item")) {
                readItem(true);
                continue;
            }
            if (xml.name() != QLatin1String("channel")) {
                xml.skipCurrentElement();
                continue;
            }
            while (xml.readNextStartElement()) {
                const auto name = xml.name();
                if (name == QLatin1String("item"))
                    readItem(true);
                else if (name == QLatin1String("title") && xml.namespaceUri().isEmpty())
                    feed.title = plainTitle(xml.readElementText(QXmlStreamReader::IncludeChildElements));
                else if (name == QLatin1String("link") && xml.namespaceUri().isEmpty())
                    feed.link = webAddress(xml.readElementText(QXmlStreamReader::IncludeChildElements), address);
                else if (name == QLatin1String("language"))
                    feed.language = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                else
                    xml.skipCurrentElement();
            }
        }
    }
    if (xml.hasError()) {
        parsed.error =
            QStringLiteral("The feed is not well-formed XML (line %1: %2).").arg(xml.lineNumber()).arg(xml.errorString());
        return parsed;
    }
    // Only the primary subtag is kept, lower-cased and at most 8 characters: "en-GB" becomes "en".
    feed.language = feed.language.section(u'-', 0, 0).toLower().left(8);
    if (feed.title.isEmpty())
        feed.title = address.host();
    parsed.ok = true;
    return parsed;
}

}  // namespace wm::site
