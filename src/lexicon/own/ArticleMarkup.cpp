/*
 * Turns dictionary article text in one of four source markups into a small output markup: b, i, u,
 * sub and sup, div classes m1 to m9, spans of a few classes, links of class ref carrying
 * data-word, and br. Tokenize splits any text into decoded text runs and tags. Map decides what
 * each opening tag becomes for its source. ToArticleMarkup keeps a stack of open elements, writing
 * each one's closing text when its end tag comes or the input ends. ArticleMarkupText and
 * ArticleMarkupTranslations tokenize the output again to get plain text and the texts of trn
 * spans.
 */
#include "lexicon/own/ArticleMarkup.h"

#include <QHash>
#include <QUrl>

#include <functional>
#include <vector>

namespace wm::lexicon {

namespace {

// Opening tags met while 32 elements are open are ignored: nothing is written and nothing is
// pushed.
constexpr int kMaxDepth = 32;

struct Token {
    enum Kind { Text, Open, Close } kind = Text;
    QString name;  // lower case
    QHash<QString, QString> attributes;
    bool selfClosing = false;
    QString text;       // Text: decoded
    // Offset just past the token in the text given to Tokenize; Map uses it with that same text to
    // find a tag's content.
    qsizetype end = 0;  // where the token ends in the source
};

bool NameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

QString DecodeEntities(QStringView text)
{
    static const QHash<QString, char16_t> named{{QStringLiteral("amp"), u'&'},   {QStringLiteral("lt"), u'<'},
                                                {QStringLiteral("gt"), u'>'},    {QStringLiteral("quot"), u'"'},
                                                {QStringLiteral("apos"), u'\''}, {QStringLiteral("nbsp"), u'\u00a0'}};
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        // An '&' with no ';' in the next 12 characters, an unknown name or a bad number is kept as
        // a literal '&', and the rest of the would-be entity is then copied as text.
        const qsizetype semi = text.indexOf(u';', i + 1);
        if (semi < 0 || semi - i > 12) {
            out += u'&';
            continue;
        }
        const QStringView body = text.sliced(i + 1, semi - i - 1);
        if (body.startsWith(u'#')) {
            bool ok = false;
            // Decimal unless the body starts with #x or #X: "&#x41;" and "&#65;" both give 'A'.
            const uint code = body.size() > 1 && (body[1] == u'x' || body[1] == u'X') ? body.sliced(2).toUInt(&ok, 16)
                                                                                      : body.sliced(1).toUInt(&ok, 10);
            if (!ok) {
                out += u'&';
                continue;
            }
            // Zero, values above U+10FFFF and surrogate halves give U+FFFD instead.
            const bool valid = code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
            const char32_t c = valid ? char32_t(code) : U'\uFFFD';
            out += QString::fromUcs4(&c, 1);
            i = semi;
            continue;
        }
        // Named entities match case-sensitively, so "&AMP;" stays as written.
        const auto it = named.find(body.toString());
        if (it == named.end()) {
            out += u'&';
            continue;
        }
        out += QChar(*it);
        i = semi;
    }
    return out;
}

QString Escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Escapes the characters special in text and in double-quoted attributes, and drops NUL
        // characters.
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case 0:
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Splits `text` into text runs and tags; comments, declarations and
// processing instructions are left out. A '<' that starts no tag is text.
void Tokenize(QStringView text, const std::function<void(const Token&)>& sink)
{
    qsizetype i = 0;
    QString run;
    // Consecutive characters gather in run and leave as one decoded Text token just before the
    // next tag or comment, or at the end, with end set to where the run stopped.
    const auto flush = [&](qsizetype end) {
        if (run.isEmpty())
            return;
        Token t;
        t.text = DecodeEntities(run);
        t.end = end;
        run.clear();
        sink(t);
    };
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'<') {
            run += c;
            ++i;
            continue;
        }
        if (text.sliced(i).startsWith(u"<!--")) {
            flush(i);
            // An unclosed comment swallows the rest of the text.
            const qsizetype end = text.indexOf(u"-->", i + 4);
            i = end < 0 ? text.size() : end + 3;
            continue;
        }
        // Declarations and processing instructions end at the first '>'.
        if (i + 1 < text.size() && (text[i + 1] == u'!' || text[i + 1] == u'?')) {
            flush(i);
            const qsizetype end = text.indexOf(u'>', i + 2);
            i = end < 0 ? text.size() : end + 1;
            continue;
        }
        qsizetype j = i + 1;
        const bool closing = j < text.size() && text[j] == u'/';
        if (closing)
            ++j;
        const qsizetype nameStart = j;
        while (j < text.size() && NameChar(text[j]))
            ++j;
        // A '<' not followed by a name starting with a letter, as in "a < b" or "<3", is text.
        if (j == nameStart || !text[nameStart].isLetter()) {
            run += c;
            ++i;
            continue;
        }
        Token tag;
        tag.kind = closing ? Token::Close : Token::Open;
        tag.name = text.sliced(nameStart, j - nameStart).toString().toLower();
        // Attributes: name, name=value, name="value", name='value'.
        bool ended = false;
        while (j < text.size()) {
            const QChar a = text[j];
            if (a == u'>') {
                ended = true;
                ++j;
                break;
            }
            // A '/' outside attribute names and values marks the tag self-closing, so "<br/>" and
            // "<br />" both are.
            if (a == u'/') {
                tag.selfClosing = true;
                ++j;
                continue;
            }
            if (a.isSpace()) {
                ++j;
                continue;
            }
            const qsizetype an = j;
            while (j < text.size() && !text[j].isSpace() && text[j] != u'=' && text[j] != u'>' && text[j] != u'/')
                ++j;
            // A character that cannot start an attribute name, such as a stray '=', is skipped.
            if (j == an) {
                ++j;
                continue;
            }
            const QString attribute = text.sliced(an, j - an).toString().toLower();
            QString value;
            if (j < text.size() && text[j] == u'=') {
                ++j;
                // A quoted value runs to the matching quote, or to the end of the text when none
                // follows; an unquoted one stops at whitespace or '>'.
                if (j < text.size() && (text[j] == u'"' || text[j] == u'\'')) {
                    const QChar quote = text[j];
                    const qsizetype close = text.indexOf(quote, j + 1);
                    const qsizetype stop = close < 0 ? text.size() : close;
                    value = DecodeEntities(text.sliced(j + 1, stop - j - 1));
                    j = close < 0 ? text.size() : close + 1;
                } else {
                    const qsizetype vs = j;
                    while (j < text.size() && !text[j].isSpace() && text[j] != u'>')
                        ++j;
                    value = DecodeEntities(text.sliced(vs, j - vs));
                }
            }
            // A name without '=' gets an empty value; a repeated name keeps its last value.
            tag.attributes.insert(attribute, value);
        }
        if (!ended) {
            // A tag cut short at the end: its text is dropped with it.
            flush(i);
            break;
        }
        // Pending text goes out before the tag, so the sink sees tokens in source order.
        flush(i);
        tag.end = j;
        sink(tag);
        i = j;
    }
    flush(text.size());
}

// What an element of the source becomes.
struct Mapped {
    // Drop writes nothing for the tag but keeps its content; DropWithText hides the content too;
    // Paragraph writes a break only at its end; Indent wraps the content in a numbered div.
    enum Kind { Drop, DropWithText, Element, LineBreak, Paragraph, Indent } kind = Drop;
    QString open, close;
};

Mapped Simple(const char* name)
{
    return {Mapped::Element, QLatin1Char('<') + QLatin1String(name) + QLatin1Char('>'),
            QLatin1String("</") + QLatin1String(name) + QLatin1Char('>')};
}

Mapped SpanOf(const char* cls)
{
    return {Mapped::Element, QLatin1String("<span class=\"") + QLatin1String(cls) + QLatin1String("\">"),
            QStringLiteral("</span>")};
}

Mapped Link(const QString& word)
{
    const QString w = word.simplified();
    // An empty or over-long word gives a Drop: the link's text stays, without a link.
    if (w.isEmpty() || w.size() > 200)
        return {};
    return {Mapped::Element, QStringLiteral("<a class=\"ref\" data-word=\"") + Escape(w) + QStringLiteral("\">"),
            QStringLiteral("</a>")};
}

bool Basic(const QString& n)
{
    return n == u"b" || n == u"i" || n == u"u" || n == u"sub" || n == u"sup";
}

bool Hidden(const QString& n)
{
    static const QStringList hidden{"script",   "style",    "head",  "title", "object", "iframe", "svg",      "math",
                                    "template", "noscript", "audio", "video", "embed",  "applet", "textarea", "select"};
    return hidden.contains(n);
}

// The text of a source element (up to its closing tag), for links named by
// their text.
QString InnerText(QStringView source, qsizetype from, const QString& name)
{
    // The content ends at the first "</name" after the tag, matched case-insensitively, or at the
    // end of the text; only its text runs are kept.
    const qsizetype end = source.indexOf(QStringLiteral("</") + name, from, Qt::CaseInsensitive);
    const QStringView inner = source.sliced(from, (end < 0 ? source.size() : end) - from);
    QString text;
    Tokenize(inner, [&text](const Token& t) {
        if (t.kind == Token::Text)
            text += t.text;
    });
    return text;
}

Mapped Map(const Token& tag, MarkupSource source, QStringView text)
{
    const QString& n = tag.name;
    // Hidden elements and br are handled the same way for every source.
    if (Hidden(n))
        return {Mapped::DropWithText, {}, {}};
    if (n == u"br")
        return {Mapped::LineBreak, {}, {}};
    switch (source) {
    case MarkupSource::Markup: {
        if (Basic(n))
            return Simple(n.toLatin1().constData());
        const QString cls = tag.attributes.value(QStringLiteral("class"));
        // Only the m1 to m9 classes pass through, the same indents ToArticleMarkup writes itself.
        if (n == u"div" && cls.size() == 2 && cls[0] == u'm' && cls[1] >= u'1' && cls[1] <= u'9')
            return {Mapped::Element, QStringLiteral("<div class=\"") + cls + QStringLiteral("\">"),
                    QStringLiteral("</div>")};
        static const QStringList spans{"trn", "ex", "com", "c", "p", "t"};
        if (n == u"span" && spans.contains(cls))
            return SpanOf(cls.toLatin1().constData());
        // Links are rebuilt from data-word, so the word is simplified and escaped again rather
        // than copied.
        if (n == u"a" && cls == u"ref")
            return Link(tag.attributes.value(QStringLiteral("data-word")));
        return {};
    }
    case MarkupSource::Html: {
        if (Basic(n))
            return Simple(n.toLatin1().constData());
        if (n == u"strong")
            return Simple("b");
        if (n == u"em" || n == u"cite" || n == u"var" || n == u"dfn")
            return Simple("i");
        if (n == u"ins")
            return Simple("u");
        if (n == u"font" && tag.attributes.contains(QStringLiteral("color")))
            return SpanOf("c");
        // Block elements become a break after their content rather than an element.
        if (n == u"p" || n == u"div" || n == u"li" || n == u"tr" || n == u"dt" || n == u"h1" || n == u"h2" || n == u"h3" ||
            n == u"h4" || n == u"h5" || n == u"h6" || n == u"table")
            return {Mapped::Paragraph, {}, {}};
        if (n == u"blockquote" || n == u"ul" || n == u"ol" || n == u"dd" || n == u"dl")
            return {Mapped::Indent, {}, {}};
        if (n == u"a") {
            const QString href = tag.attributes.value(QStringLiteral("href"));
            if (href.startsWith(QLatin1String("bword://"), Qt::CaseInsensitive))
                return Link(QUrl::fromPercentEncoding(href.mid(8).toUtf8()));
            return {};
        }
        return {};
    }
    case MarkupSource::Pango: {
        if (Basic(n))
            return Simple(n.toLatin1().constData());
        if (n == u"span" &&
            (tag.attributes.contains(QStringLiteral("foreground")) || tag.attributes.contains(QStringLiteral("fgcolor")) ||
             tag.attributes.contains(QStringLiteral("color"))))
            return SpanOf("c");
        return {};
    }
    case MarkupSource::Xdxf: {
        if (Basic(n))
            return Simple(n.toLatin1().constData());
        if (n == u"k")
            return Simple("b");
        if (n == u"c")
            return SpanOf("c");
        if (n == u"tr")
            return SpanOf("t");
        if (n == u"ex")
            return SpanOf("ex");
        if (n == u"co")
            return SpanOf("com");
        if (n == u"abr" || n == u"gr" || n == u"pos")
            return SpanOf("p");
        if (n == u"dtrn")
            return SpanOf("trn");
        // An XDXF cross-reference names its target by its content: "<kref>house</kref>" links to
        // "house".
        if (n == u"kref")
            return Link(InnerText(text, tag.end, n));
        if (n == u"blockquote" || n == u"def")
            return {Mapped::Indent, {}, {}};
        return {};
    }
    }
    return {};
}

}  // namespace

QString ToArticleMarkup(const QString& text, MarkupSource source)
{
    struct Open {
        QString name;
        QString close;
        bool hidesText;
        bool indent;
    };
    std::vector<Open> stack;
    QString out;
    // hidden counts open elements that hide text; while it is above zero, no text and no opening
    // or closing markup is written. indents counts open Indent elements and sets the m level.
    int hidden = 0;
    int indents = 0;
    // Pango and XDXF texts break lines with newlines, which become <br>; in the other sources
    // newlines pass through as text.
    const bool newlinesBreak = source == MarkupSource::Pango || source == MarkupSource::Xdxf;
    Tokenize(text, [&](const Token& t) {
        if (t.kind == Token::Text) {
            if (hidden > 0)
                return;
            if (!newlinesBreak) {
                out += Escape(t.text);
                return;
            }
            const QStringList lines = t.text.split(u'\n');
            for (qsizetype k = 0; k < lines.size(); ++k) {
                if (k > 0)
                    out += QStringLiteral("<br>");
                out += Escape(lines[k]);
            }
            return;
        }
        if (t.kind == Token::Close) {
            // An end tag closes the nearest open element of its name and every element opened
            // after it, writing their closing texts innermost first; an end tag with no open match
            // is ignored.
            for (qsizetype k = qsizetype(stack.size()) - 1; k >= 0; --k) {
                if (stack[k].name != t.name)
                    continue;
                while (qsizetype(stack.size()) > k) {
                    const Open& top = stack.back();
                    if (hidden == 0)
                        out += top.close;
                    if (top.hidesText)
                        --hidden;
                    if (top.indent)
                        --indents;
                    stack.pop_back();
                }
                break;
            }
            return;
        }
        const Mapped m = Map(t, source, text);
        // Breaks are handled before the self-closing check, so "<br/>" still writes one.
        if (m.kind == Mapped::LineBreak) {
            if (hidden == 0)
                out += QStringLiteral("<br>");
            return;
        }
        // Other self-closing tags are ignored and not pushed.
        if (t.selfClosing || stack.size() >= kMaxDepth)
            return;
        // Every accepted tag is pushed, dropped ones included, so its end tag finds it and closes
        // what was opened inside it.
        Open open{t.name, {}, m.kind == Mapped::DropWithText, false};
        switch (m.kind) {
        case Mapped::Drop:
        case Mapped::DropWithText:
        case Mapped::LineBreak:
            break;
        case Mapped::Element:
            open.close = m.close;
            if (hidden == 0)
                out += m.open;
            break;
        case Mapped::Paragraph:
            open.close = QStringLiteral("<br>");
            break;
        case Mapped::Indent: {
            // The level follows nesting depth but stops at 9: a tenth nested indent still writes
            // m9.
            const int level = std::min(indents + 1, 9);
            open.close = QStringLiteral("</div>");
            open.indent = true;
            ++indents;
            if (hidden == 0)
                out += QStringLiteral("<div class=\"m") + QString::number(level) + QStringLiteral("\">");
            break;
        }
        }
        if (open.hidesText)
            ++hidden;
        stack.push_back(std::move(open));
    });
    // Elements left open at the end are closed innermost first.
    while (!stack.empty()) {
        if (hidden == 0)
            out += stack.back().close;
        if (stack.back().hidesText)
            --hidden;
        stack.pop_back();
    }
    // Trailing breaks, such as those of closing paragraphs, are trimmed: HTML "<p>a</p><p>b</p>"
    // gives "a<br>b<br>", then "a<br>b".
    while (out.endsWith(QLatin1String("<br>")))
        out.chop(4);
    return out;
}

QString PlainToArticleMarkup(const QString& text)
{
    QString t = text;
    // Only CRLF pairs become newlines. Trailing blank lines are removed and leading ones kept, and
    // each line is escaped before the join with <br>.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = t.split(u'\n');
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        line = Escape(line);
    return lines.join(QStringLiteral("<br>"));
}

QString ArticleMarkupText(const QString& markup)
{
    QString out;
    // Entities come back decoded, and br tags and each div opening or closing become newlines;
    // blank lines are then dropped and spaces collapsed, so <div class="m1">a<br>b</div> gives
    // "a\nb".
    Tokenize(markup, [&out](const Token& t) {
        if (t.kind == Token::Text)
            out += t.text;
        else if (t.name == u"br" || (t.kind == Token::Close && t.name == u"div") ||
                 (t.kind == Token::Open && t.name == u"div"))
            out += u'\n';
    });
    QStringList lines;
    for (const QString& line : out.split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    return lines.join(u'\n');
}

QStringList ArticleMarkupTranslations(const QString& markup)
{
    QStringList out;
    int depth = 0;  // open elements inside a translation, itself included
    QString current;
    Tokenize(markup, [&](const Token& t) {
        if (t.kind == Token::Text) {
            if (depth > 0)
                current += t.text;
            return;
        }
        if (t.name == u"br")
            return;
        // Self-closing and br tags open nothing and are not counted; the count relies on every
        // other element having its end tag, as ToArticleMarkup writes them.
        if (t.kind == Token::Open && !t.selfClosing) {
            if (depth > 0)
                ++depth;
            else if (t.name == u"span" && t.attributes.value(QStringLiteral("class")) == u"trn")
                depth = 1;
        } else if (t.kind == Token::Close && depth > 0 && --depth == 0) {
            // A finished translation is kept with its whitespace collapsed, and only when it is
            // not blank.
            if (!current.simplified().isEmpty())
                out << current.simplified();
            current.clear();
        }
    });
    return out;
}

}  // namespace wm::lexicon
