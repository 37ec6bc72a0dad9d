/*
 * Turns feed HTML into markup fit to show, or into plain text. Tokenizer walks the string once,
 * yielding text runs and start or end tags, and swallows comments, declarations and the bodies of
 * raw-text elements. SanitizeHtml replays those tokens against the allow-list tables, writing each
 * kept tag anew with only its permitted attributes, while a stack of open elements keeps the
 * output nested and closed. HtmlToText reads the same tokens but keeps only their text.
 * DecodeEntities is shared by both and by the link check, so values are decoded before they are
 * checked or written.
 */
#include "site/news/HtmlSanitizer.h"

#include "site/Html.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

namespace wm::site {

namespace {

// Deeper nesting than this is flattened: the page never needs it, and it
// keeps hostile input from building huge element stacks.
constexpr int kMaxDepth = 64;

struct Attribute {
    QString name;
    QString value;
};

// One unit from Tokenizer. For Text, `text` is the run exactly as written, references still
// encoded; for Start and End it is the tag name in lower case.
struct Token {
    enum class Kind { Text, Start, End } kind = Kind::Text;
    QString text;  // raw text, or the lower-case tag name
    std::vector<Attribute> attributes;
    bool selfClosing = false;
};

// Characters that may continue a tag name; also used to tell "</script" from a longer name such as
// "</scripts".
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u':' || c == u'_';
}

// A forgiving reader of HTML into text runs and tags. Comments, doctypes and
// processing instructions are skipped; the contents of raw-text elements
// (script, style, ...) come back as nothing at all.
class Tokenizer {
public:
    explicit Tokenizer(const QString& html) : s_(html) {}

    // Fills `token` with the next piece and returns true, or returns false once the whole string
    // is used. at_ only moves forward, so the loop ends on any input.
    bool Next(Token& token)
    {
        // Text runs until the next '<' or the end: "a<b" gives the text "a" first, and the '<' is
        // then judged on its own.
        while (at_ < s_.size()) {
            if (s_[at_] != u'<') {
                const qsizetype end = s_.indexOf(u'<', at_);
                const qsizetype stop = end < 0 ? s_.size() : end;
                token = Token{Token::Kind::Text, s_.mid(at_, stop - at_), {}, false};
                at_ = stop;
                return true;
            }
            // An unclosed comment swallows the rest of the input.
            if (s_.mid(at_, 4) == QLatin1String("<!--")) {
                const qsizetype end = s_.indexOf(QLatin1String("-->"), at_ + 4);
                at_ = end < 0 ? s_.size() : end + 3;
                continue;
            }
            // Doctypes, CDATA sections and processing instructions end at the first '>', so any
            // CDATA content after an inner '>' comes back as text.
            if (at_ + 1 < s_.size() && (s_[at_ + 1] == u'!' || s_[at_ + 1] == u'?')) {
                const qsizetype end = s_.indexOf(u'>', at_);
                at_ = end < 0 ? s_.size() : end + 1;
                continue;
            }
            const bool closing = at_ + 1 < s_.size() && s_[at_ + 1] == u'/';
            qsizetype p = at_ + (closing ? 2 : 1);
            // A tag needs a letter right after "<" or "</". In "</ b>" only the '<' is consumed,
            // and "/ b>" follows as the next text run.
            if (p >= s_.size() || !s_[p].isLetter()) {
                // A lone "<" is text.
                token = Token{Token::Kind::Text, QStringLiteral("<"), {}, false};
                ++at_;
                return true;
            }
            const qsizetype nameStart = p;
            while (p < s_.size() && isNameChar(s_[p]))
                ++p;
            token = Token{
                closing ? Token::Kind::End : Token::Kind::Start, s_.mid(nameStart, p - nameStart).toLower(), {}, false};
            // Attributes are read for end tags as well, so a '>' inside a quoted value never ends
            // either kind of tag early.
            p = readAttributes(p, token);
            at_ = p;
            // Raw-text content is skipped right here, so its end tag never reaches the caller
            // either; a self-closed "<script/>" does not start raw text.
            if (token.kind == Token::Kind::Start && !token.selfClosing && IsRawText(token.text))
                skipRawText(token.text);
            return true;
        }
        return false;
    }

    static bool IsRawText(const QString& name)
    {
        static const QSet<QString> raw{"script", "style",   "textarea", "title",    "xmp",
                                       "iframe", "noembed", "noframes", "noscript", "plaintext"};
        return raw.contains(name);
    }

private:
    // Reads attributes from p up to and past the tag's '>', returning where the tag ends, or the
    // end of the string when no '>' comes. Only the first 32 attributes are kept, but the rest are
    // still read, so the returned position is right however many there are.
    qsizetype readAttributes(qsizetype p, Token& token)
    {
        while (p < s_.size()) {
            const QChar c = s_[p];
            if (c == u'>')
                return p + 1;
            // A '/' right before '>' marks the tag self-closing; any other '/' between attributes
            // is simply skipped.
            if (c.isSpace() || c == u'/') {
                if (c == u'/' && p + 1 < s_.size() && s_[p + 1] == u'>')
                    token.selfClosing = true;
                ++p;
                continue;
            }
            const qsizetype nameStart = p;
            // A name stops at space, '=', '>' or a '/' that is not its first character, so in "<a
            // href/>" the name is "href" and the "/>" is still seen.
            while (p < s_.size() && !s_[p].isSpace() && s_[p] != u'=' && s_[p] != u'>' && !(s_[p] == u'/' && p > nameStart))
                ++p;
            if (p == nameStart)
                ++p;  // a stray character such as '='
            Attribute attribute{s_.mid(nameStart, p - nameStart).toLower(), {}};
            while (p < s_.size() && s_[p].isSpace())
                ++p;
            if (p < s_.size() && s_[p] == u'=') {
                ++p;
                while (p < s_.size() && s_[p].isSpace())
                    ++p;
                // A quoted value runs to the matching quote and may hold spaces and '>'; with no
                // closing quote it takes the rest of the input, and the tag ends there.
                if (p < s_.size() && (s_[p] == u'"' || s_[p] == u'\'')) {
                    const QChar quote = s_[p];
                    const qsizetype end = s_.indexOf(quote, p + 1);
                    const qsizetype stop = end < 0 ? s_.size() : end;
                    attribute.value = s_.mid(p + 1, stop - p - 1);
                    p = end < 0 ? s_.size() : end + 1;
                } else {
                    // An unquoted value stops only at white space or '>', so in "<a href=x/>" the
                    // value is "x/" and the tag is not self-closing.
                    const qsizetype valueStart = p;
                    while (p < s_.size() && !s_[p].isSpace() && s_[p] != u'>')
                        ++p;
                    attribute.value = s_.mid(valueStart, p - valueStart);
                }
            }
            if (token.attributes.size() < 32)
                token.attributes.push_back(std::move(attribute));
        }
        return p;
    }

    // Moves at_ past the end tag of the raw-text element just opened. The search ignores case, a
    // match followed by a name character (such as "</styles" for style) is passed over, and with
    // no end tag the rest of the input is skipped.
    void skipRawText(const QString& name)
    {
        const QString end = QStringLiteral("</") + name;
        qsizetype p = at_;
        while (true) {
            p = s_.indexOf(end, p, Qt::CaseInsensitive);
            if (p < 0) {
                at_ = s_.size();
                return;
            }
            const qsizetype after = p + end.size();
            if (after >= s_.size() || !isNameChar(s_[after]))
                break;
            p = after;
        }
        // Anything between the end tag's name and its '>' is skipped with it.
        const qsizetype close = s_.indexOf(u'>', p);
        at_ = close < 0 ? s_.size() : close + 1;
    }

    // A reference: a Tokenizer must not outlive the string it was built from.
    const QString& s_;
    qsizetype at_ = 0;
};

// Only these names are decoded; any other named reference stays as written. Lookups are
// case-sensitive, which is why "ouml" and "Ouml" are separate entries.
const QHash<QString, QChar>& namedEntities()
{
    static const QHash<QString, QChar> names{{"amp", u'&'},
                                             {"lt", u'<'},
                                             {"gt", u'>'},
                                             {"quot", u'"'},
                                             {"apos", u'\''},
                                             {"nbsp", QChar(0xA0)},
                                             {"copy", QChar(0xA9)},
                                             {"reg", QChar(0xAE)},
                                             {"trade", QChar(0x2122)},
                                             {"hellip", QChar(0x2026)},
                                             {"mdash", QChar(0x2014)},
                                             {"ndash", QChar(0x2013)},
                                             {"lsquo", QChar(0x2018)},
                                             {"rsquo", QChar(0x2019)},
                                             {"ldquo", QChar(0x201C)},
                                             {"rdquo", QChar(0x201D)},
                                             {"laquo", QChar(0xAB)},
                                             {"raquo", QChar(0xBB)},
                                             {"bull", QChar(0x2022)},
                                             {"middot", QChar(0xB7)},
                                             {"deg", QChar(0xB0)},
                                             {"euro", QChar(0x20AC)},
                                             {"pound", QChar(0xA3)},
                                             {"eacute", QChar(0xE9)},
                                             {"egrave", QChar(0xE8)},
                                             {"aacute", QChar(0xE1)},
                                             {"agrave", QChar(0xE0)},
                                             {"ouml", QChar(0xF6)},
                                             {"uuml", QChar(0xFC)},
                                             {"auml", QChar(0xE4)},
                                             {"Ouml", QChar(0xD6)},
                                             {"Uuml", QChar(0xDC)},
                                             {"ccedil", QChar(0xE7)},
                                             {"Ccedil", QChar(0xC7)},
                                             {"iacute", QChar(0xED)},
                                             {"oacute", QChar(0xF3)},
                                             {"uacute", QChar(0xFA)},
                                             {"ntilde", QChar(0xF1)},
                                             {"szlig", QChar(0xDF)},
                                             {"times", QChar(0xD7)},
                                             {"shy", QChar(0xAD)},
                                             {"zwnj", QChar(0x200C)},
                                             {"thinsp", QChar(0x2009)},
                                             {"ensp", QChar(0x2002)},
                                             {"emsp", QChar(0x2003)}};
    return names;
}

// Tags kept, with the attributes each may keep.
const QHash<QString, QStringList>& allowedTags()
{
    static const QHash<QString, QStringList> tags{{"p", {}},
                                                  {"br", {}},
                                                  {"hr", {}},
                                                  {"b", {}},
                                                  {"strong", {}},
                                                  {"i", {}},
                                                  {"em", {}},
                                                  {"u", {}},
                                                  {"s", {}},
                                                  {"small", {}},
                                                  {"sub", {}},
                                                  {"sup", {}},
                                                  {"mark", {}},
                                                  {"q", {}},
                                                  {"cite", {}},
                                                  {"code", {}},
                                                  {"pre", {}},
                                                  {"kbd", {}},
                                                  {"abbr", {"title"}},
                                                  {"blockquote", {}},
                                                  {"ul", {}},
                                                  {"ol", {}},
                                                  {"li", {}},
                                                  {"dl", {}},
                                                  {"dt", {}},
                                                  {"dd", {}},
                                                  {"h3", {}},
                                                  {"h4", {}},
                                                  {"h5", {}},
                                                  {"h6", {}},
                                                  {"span", {}},
                                                  {"div", {}},
                                                  {"section", {}},
                                                  {"article", {}},
                                                  {"figure", {}},
                                                  {"figcaption", {}},
                                                  {"table", {}},
                                                  {"thead", {}},
                                                  {"tbody", {}},
                                                  {"tfoot", {}},
                                                  {"tr", {}},
                                                  {"caption", {}},
                                                  {"td", {"colspan", "rowspan"}},
                                                  {"th", {"colspan", "rowspan"}},
                                                  {"a", {"href", "title"}}};
    return tags;
}

// Elements dropped together with everything inside them.
bool dropsContent(const QString& name)
{
    static const QSet<QString> drop{"object", "applet", "svg", "math", "template", "frameset", "select", "head",  "video",
                                    "audio",  "canvas", "map", "form", "button",   "picture",  "dialog", "portal"};
    return drop.contains(name);
}

// Elements written without an end tag and never pushed on the open stack; the depth limit does not
// apply to them.
bool isVoid(const QString& name)
{
    return name == QLatin1String("br") || name == QLatin1String("hr");
}

// The same rename is applied to end tags, so "</h1>" closes the "<h3>" written for "<h1>".
QString renamed(const QString& name)
{
    if (name == QLatin1String("h1") || name == QLatin1String("h2"))
        return QStringLiteral("h3");
    return name;
}

// An address a link may keep, made absolute; empty when it may not.
QString safeHref(const QString& raw, const QUrl& base)
{
    // The raw value is decoded first, so a scheme spelled with character references is checked as
    // it reads once decoded.
    QString value = DecodeEntities(raw);
    // Browsers drop control characters and white space from addresses, so
    // "java\tscript:" must not slip past the scheme check.
    value.remove(QRegularExpression(QStringLiteral("[\\x00-\\x20\\x7f]")));
    if (value.isEmpty())
        return {};
    QUrl url(value);
    if (!url.isValid())
        return {};
    // A relative address is kept only when there is an absolute base to resolve it against; with
    // the default empty base, "../story" is dropped.
    if (url.isRelative()) {
        if (!base.isValid() || base.isRelative())
            return {};
        url = base.resolved(url);
    }
    // Only the scheme of the resolved address is checked; host and path stay as the feed gave
    // them.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))
        return {};
    // Written fully percent-encoded, so a quote or space in the address cannot end the attribute.
    return url.toString(QUrl::FullyEncoded);
}

}  // namespace

// Copies `text`, replacing each reference from '&' to the next ';' that names a valid code point
// or a known entity. The scan resumes after the ';', so output is never decoded twice: "&amp;lt;"
// gives "&lt;", not "<".
QString DecodeEntities(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        const qsizetype semi = text.indexOf(u';', i + 1);
        // No ';' at all, or one more than 12 characters on, means this '&' is plain text, and the
        // characters after it are read normally.
        if (semi < 0 || semi - i > 12) {
            out += text[i];
            continue;
        }
        const QString name = text.mid(i + 1, semi - i - 1);
        if (name.startsWith(u'#')) {
            bool ok = false;
            const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                      : name.mid(1).toUInt(&ok, 10);
            // Zero, values beyond the Unicode range and surrogates such as "&#xD800;" become
            // U+FFFD, and so does a number that fails to parse, such as "&#x;".
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t c = code;
                out += QString::fromUcs4(&c, 1);
                i = semi;
                continue;
            }
            out += QChar(0xFFFD);
            i = semi;
            continue;
        }
        const auto found = namedEntities().constFind(name);
        // An unknown name keeps its '&', and the rest is copied as it comes.
        if (found == namedEntities().constEnd()) {
            out += text[i];
            continue;
        }
        out += *found;
        i = semi;
    }
    return out;
}

// Rebuilds the HTML from tokens: text is decoded and re-escaped, kept tags are written anew with
// checked attributes, and tags not on the list vanish while their content stays. `open` holds the
// kept elements in the order written; `dropping` counts the nesting of one dropped element's own
// name.
QString SanitizeHtml(const QString& html, const QUrl& base)
{
    QString out;
    out.reserve(html.size());
    std::vector<QString> open;      // the kept elements still open, as written
    std::vector<QString> dropping;  // a dropped element and its like nested in it
    Tokenizer tokens(html);
    Token t;
    while (tokens.Next(t)) {
        // While dropping, only tags with the dropped element's own name are counted, so
        // "<svg><svg></svg>x</svg>" stays dropped until the outer end tag; every other tag and
        // text inside is discarded.
        if (!dropping.empty()) {
            if (t.kind == Token::Kind::Start && t.text == dropping.front() && !t.selfClosing)
                dropping.push_back(t.text);
            else if (t.kind == Token::Kind::End && t.text == dropping.front())
                dropping.pop_back();
            continue;
        }
        switch (t.kind) {
        // Text is decoded, then handed to Escape, so what reaches the page is Escape's rendering
        // of the characters, not the feed's own references.
        case Token::Kind::Text:
            out += Escape(DecodeEntities(t.text));
            break;
        case Token::Kind::Start: {
            if (dropsContent(t.text)) {
                // A self-closed "<svg/>" has no content to drop, so it is simply left out.
                if (!t.selfClosing)
                    dropping.push_back(t.text);
                break;
            }
            // Images never become tags: each non-blank alt becomes bracketed text, so alt="A map"
            // gives "[A map]".
            if (t.text == QLatin1String("img")) {
                for (const Attribute& a : t.attributes)
                    if (a.name == QLatin1String("alt") && !a.value.trimmed().isEmpty())
                        out += QStringLiteral("[") + Escape(DecodeEntities(a.value).simplified()) + u']';
                break;
            }
            const QString name = renamed(t.text);
            const auto allowed = allowedTags().constFind(name);
            if (allowed == allowedTags().constEnd())
                break;  // the element goes, its content stays
            // With kMaxDepth elements open, a further start tag is left out but its content kept;
            // void elements still pass, as they open nothing.
            if (!isVoid(name) && open.size() >= kMaxDepth)
                break;
            out += u'<' + name;
            for (const Attribute& a : t.attributes) {
                if (!allowed->contains(a.name))
                    continue;
                QString value;
                // Each kind of attribute has its own check: addresses go through safeHref, spans
                // must be whole numbers from 1 to 100 and are written back plainly (" 07 " becomes
                // "7"), and any other text such as title is decoded with its white space
                // collapsed.
                if (a.name == QLatin1String("href")) {
                    value = safeHref(a.value, base);
                } else if (a.name == QLatin1String("colspan") || a.name == QLatin1String("rowspan")) {
                    bool ok = false;
                    const int n = a.value.trimmed().toInt(&ok);
                    if (ok && n > 0 && n <= 100)
                        value = QString::number(n);
                } else {
                    value = DecodeEntities(a.value).simplified();
                }
                // A value that fails its check is left out entirely, so "<a
                // href="javascript:x">t</a>" keeps an a element with only rel, and its text t.
                if (!value.isEmpty())
                    out += u' ' + a.name + QStringLiteral("=\"") + Escape(value) + u'"';
            }
            // Every kept link gets rel, whether or not its href survived.
            if (name == QLatin1String("a"))
                out += QStringLiteral(" rel=\"noopener noreferrer\"");
            out += u'>';
            if (!isVoid(name))
                open.push_back(name);
            break;
        }
        case Token::Kind::End: {
            const QString name = renamed(t.text);
            // An end tag closes the nearest open element of its name and every element opened
            // after it: in "<b><i>x</b>", "</b>" writes "</i></b>". An end tag with no open match
            // is ignored.
            const auto it = std::find(open.rbegin(), open.rend(), name);
            if (it == open.rend())
                break;
            const auto count = std::distance(open.rbegin(), it) + 1;
            for (qsizetype k = 0; k < count; ++k) {
                out += QStringLiteral("</") + open.back() + u'>';
                open.pop_back();
            }
            break;
        }
        }
    }
    // Whatever is still open is closed in reverse, which keeps the output balanced even when the
    // input stops mid-element.
    while (!open.empty()) {
        out += QStringLiteral("</") + open.back() + u'>';
        open.pop_back();
    }
    return out;
}

// Keeps the decoded text runs and puts one space for every other tag, so "<p>a</p><p>b</p>" yields
// " a  b " and then "a b". A dropped element's content is skipped as in SanitizeHtml, with a
// single counter, as only one name is followed at a time.
QString HtmlToText(const QString& html)
{
    QString out;
    Tokenizer tokens(html);
    Token t;
    int dropping = 0;
    QString dropped;
    while (tokens.Next(t)) {
        if (dropping > 0) {
            if (t.kind == Token::Kind::Start && t.text == dropped && !t.selfClosing)
                ++dropping;
            else if (t.kind == Token::Kind::End && t.text == dropped)
                --dropping;
            continue;
        }
        if (t.kind == Token::Kind::Text)
            out += DecodeEntities(t.text);
        else if (t.kind == Token::Kind::Start && dropsContent(t.text) && !t.selfClosing)
            dropping = 1, dropped = t.text;
        else
            out += u' ';
    }
    // simplified() trims both ends and turns each run of white space, including the spaces added
    // for tags, into one.
    return out.simplified();
}

}  // namespace wm::site
