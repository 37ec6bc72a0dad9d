// A feed or a piece of article HTML from the network, by the input's first
// byte: the reader never crashes, and what it lets through to the news page
// is only the sanitiser's own kind of markup, balanced, with no attribute
// but a link's address and title and a cell's spans.
#include "FuzzCheck.h"
#include "site/news/FeedParser.h"
#include "site/news/HtmlSanitizer.h"

#include <QRegularExpression>
#include <QSet>

#include <cstdint>
#include <vector>

namespace {

// Walks the HTML tag by tag with a stack of open names. Each closing tag must match the newest
// open one, br and hr never go on the stack, and the stack must be empty at the end. For example,
// "<p><b></p>" fails at "</p>" because the top of the stack is "b".
void checkSafe(const QString& html)
{
    static const QSet<QString> kTags{"p",       "br",      "hr",     "b",          "strong", "i",     "em",    "u",
                                     "s",       "small",   "sub",    "sup",        "mark",   "q",     "cite",  "code",
                                     "pre",     "kbd",     "abbr",   "blockquote", "ul",     "ol",    "li",    "dl",
                                     "dt",      "dd",      "h3",     "h4",         "h5",     "h6",    "span",  "div",
                                     "section", "article", "figure", "figcaption", "table",  "thead", "tbody", "tfoot",
                                     "tr",      "caption", "td",     "th",         "a"};
    // Group 1 is the slash of a closing tag, group 2 the name up to a space, "/" or ">", and group
    // 3 whatever is left before ">".
    static const QRegularExpression tag(QStringLiteral("<(/?)([^\\s>/]*)([^>]*)>"));
    // Only a lower-case name with a double-quoted value free of quotes and angle brackets matches.
    // Whatever the match leaves in the rest must be blank, so an unquoted value fails, and so does
    // a self-closing "<br/>", whose stray "/" stays behind.
    static const QRegularExpression attribute(QStringLiteral("\\s([a-z]+)=\"[^\"<>]*\""));
    std::vector<QString> open;
    qsizetype at = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Between tags there is only text: no "<" that starts no tag.
        FUZZ_CHECK(!html.mid(at, m.capturedStart() - at).contains(u'<'));
        // at marks the end of the last tag, so that the text before the next tag, and the tail
        // after the last one, can be searched for a stray "<".
        at = m.capturedEnd();
        const QString name = m.captured(2);
        FUZZ_CHECK(kTags.contains(name));
        if (m.captured(1) == QLatin1String("/")) {
            FUZZ_CHECK(!open.empty() && open.back() == name);
            open.pop_back();
            continue;
        }
        QString rest = m.captured(3);
        for (auto a = attribute.globalMatch(rest); a.hasNext();) {
            const QString n = a.next().captured(1);
            FUZZ_CHECK(n == QLatin1String("href") || n == QLatin1String("title") || n == QLatin1String("rel") ||
                       n == QLatin1String("colspan") || n == QLatin1String("rowspan"));
        }
        rest.remove(attribute);
        FUZZ_CHECK(rest.trimmed().isEmpty());
        if (name != QLatin1String("br") && name != QLatin1String("hr"))
            open.push_back(name);
    }
    FUZZ_CHECK(!html.mid(at).contains(u'<'));
    FUZZ_CHECK(open.empty());
    // Any href whose value does not begin with http:, https: or mailto: fails, case aside; a
    // relative address such as href="/a" is one that fails.
    static const QRegularExpression badHref(QStringLiteral("\\shref=\"(?!https?:|mailto:)"),
                                            QRegularExpression::CaseInsensitiveOption);
    FUZZ_CHECK(!html.contains(badHref));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte only chooses the path by its low bit and is not part of the text.
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QUrl base(QStringLiteral("http://example.org/feed/"));
    if (data[0] & 1) {
        checkSafe(wm::site::SanitizeHtml(QString::fromUtf8(bytes), base));
        return 0;
    }
    const wm::site::ParsedFeed parsed = wm::site::ParseFeed(bytes, base);
    // ok must hold exactly when the error is empty, and the error must be one line.
    FUZZ_CHECK(parsed.ok == parsed.error.isEmpty());
    FUZZ_CHECK(!parsed.error.contains(u'\n'));
    for (const wm::site::FeedItem& item : parsed.feed.items) {
        checkSafe(item.html);
        for (const wm::site::Enclosure& e : item.enclosures)
            FUZZ_CHECK(e.url.startsWith(QLatin1String("http:")) || e.url.startsWith(QLatin1String("https:")));
    }
    return 0;
}
