/*
 * Turns one DSL article line into escaped article markup, and article markup back into plain text.
 * ConvertDslBodyLine walks the line once and gathers ordinary text, which it flushes through
 * AppendEscaped before each piece of tag output, so everything comes out in line order. Element
 * tags go through LineWriter, which keeps the stack of open elements, repairs closes made out of
 * order and closes what is left at the line's end. [ref], [url], [s], [video] and <<...>> are
 * taken whole, with their insides reduced by PlainText. DslMarkupToPlainText strips tags and
 * decodes four entities.
 */
#include "lexicon/dsl/DslBody.h"

#include "lexicon/dsl/DslScan.h"

#include <array>
#include <vector>

namespace wm::lexicon {

namespace {

// More than one DSL tag can map to the same element: "trn" and "!trs" both give Trn.
enum class Element { Bold, Italic, Underline, Sub, Sup, Trn, Ex, Com, Colour, Label, Phonetics, Stress, None };

struct ElementMarkup {
    const char16_t* name;
    Element element;
    const char16_t* open;
    const char16_t* close;
};

// The tags that become elements, by their DSL names.
constexpr std::array kElements = {
    ElementMarkup{u"b", Element::Bold, u"<b>", u"</b>"},
    ElementMarkup{u"i", Element::Italic, u"<i>", u"</i>"},
    ElementMarkup{u"u", Element::Underline, u"<u>", u"</u>"},
    ElementMarkup{u"sub", Element::Sub, u"<sub>", u"</sub>"},
    ElementMarkup{u"sup", Element::Sup, u"<sup>", u"</sup>"},
    ElementMarkup{u"trn", Element::Trn, u"<span class=\"trn\">", u"</span>"},
    ElementMarkup{u"!trs", Element::Trn, u"<span class=\"trn\">", u"</span>"},
    ElementMarkup{u"ex", Element::Ex, u"<span class=\"ex\">", u"</span>"},
    ElementMarkup{u"com", Element::Com, u"<span class=\"com\">", u"</span>"},
    ElementMarkup{u"c", Element::Colour, u"<span class=\"c\">", u"</span>"},
    ElementMarkup{u"p", Element::Label, u"<span class=\"p\">", u"</span>"},
    ElementMarkup{u"t", Element::Phonetics, u"<span class=\"t\">", u"</span>"},
    // The stressed letter gets a combining acute accent after it.
    ElementMarkup{u"'", Element::Stress, u"", u"\u0301"},
};

// A linear search over the table by exact tag name; nullptr means the tag is not an element.
const ElementMarkup* FindElement(QStringView name)
{
    for (const ElementMarkup& e : kElements)
        if (name == QStringView(e.name))
            return &e;
    return nullptr;
}

// kElements[0] is returned only for an element that has no row in the table.
const ElementMarkup& MarkupOf(Element element)
{
    for (const ElementMarkup& e : kElements)
        if (e.element == element)
            return e;
    return kElements[0];
}

// Tags that only frame their text and leave no element.
bool IsFrameTag(QStringView name)
{
    // "[m]", "[m0]" to "[m9]", "[*]" and "[lang ...]" are frame tags; for an opening tag the
    // caller has already cut the name at its first space.
    return name == u"*" || name == u"lang" || name == u"m" ||
           (name.size() == 2 && name[0] == u'm' && name[1] >= u'0' && name[1] <= u'9');
}

// The text of a piece of a line: tags dropped, escapes resolved, "~" the headword.
QString PlainText(QStringView text, const QString& headword)
{
    QString out;
    DslFinder tagEnd(text, u"]");
    // A backslash takes the next character literally, and a '[' with a ']' after it skips the
    // whole tag; a '[' with no ']' after it stays as text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            out += text[++i];
        } else if (c == u'[') {
            const qsizetype close = tagEnd.from(i + 1);
            if (close < 0)
                out += c;
            else
                i = close;
        } else if (c == u'~') {
            out += headword;
        } else {
            out += c;
        }
    }
    return out.trimmed();
}

// Writes element markup into the caller's string and tracks the elements open on this line, at
// most kMaxDslDepth deep.
class LineWriter {
public:
    explicit LineWriter(QString& out) : out_(out) {}

    void open(Element element)
    {
        // Opens past the depth limit write nothing and are only counted, so their text stays bare.
        if (stack_.size() >= kMaxDslDepth) {
            ++overflow_;
            return;
        }
        stack_.push_back(element);
        out_ += QStringView(MarkupOf(element).open);
    }

    void close(Element element)
    {
        // While counted opens remain, each close, whatever its element, only takes one off the
        // count and writes nothing.
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        // Searches down from the top for the nearest open element of this kind.
        std::size_t at = stack_.size();
        while (at > 0 && stack_[at - 1] != element)
            --at;
        if (at == 0)
            return;  // never opened: dropped
        // Example: with [b, i] open, closing b writes "</i></b>" and then "<i>" again, which
        // leaves [i] open and keeps the markup well nested.
        const std::vector<Element> above(stack_.begin() + static_cast<std::ptrdiff_t>(at), stack_.end());
        // The loop closes from the top down to the matched element at index at - 1, and includes
        // that element.
        for (std::size_t i = stack_.size(); i >= at; --i)
            out_ += QStringView(MarkupOf(stack_[i - 1]).close);
        stack_.resize(at - 1);
        for (Element e : above)
            open(e);
    }

    void closeAll()
    {
        while (!stack_.empty()) {
            out_ += QStringView(MarkupOf(stack_.back()).close);
            stack_.pop_back();
        }
        // The count of over-deep opens is cleared along with the stack.
        overflow_ = 0;
    }

    void link(const QString& word)
    {
        if (word.isEmpty())
            return;
        // A link carries the word twice, escaped both times: as the data-word attribute and as the
        // visible text.
        out_ += u"<a class=\"ref\" data-word=\"";
        AppendEscaped(out_, word);
        out_ += u"\">";
        AppendEscaped(out_, word);
        out_ += u"</a>";
    }

private:
    QString& out_;
    std::vector<Element> stack_;
    int overflow_ = 0;
};

}  // namespace

void AppendEscaped(QString& out, QStringView text)
{
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        default:
            // Characters below U+0020 and U+007F become spaces, so no control character reaches
            // the markup.
            out += c.unicode() < 0x20 || c.unicode() == 0x7F ? QChar(u' ') : c;
        }
    }
}

DslBodyLine ConvertDslBodyLine(QStringView line, const QString& headword)
{
    DslBodyLine result;
    bool indentSet = false;
    QString& out = result.markup;
    // Reserving a quarter more than the line's length leaves room for the tags that are added.
    out.reserve(line.size() + line.size() / 4);
    LineWriter writer(out);
    QString text;  // escaped text waits here until the next tag
    auto flushText = [&] {
        AppendEscaped(out, text);
        text.clear();
    };
    // The inside of a tag pair that is taken whole ([ref], [url], [s]): its
    // plain text, and the position after its closing tag; -1 when it is not closed.
    DslFinder tagEnd(line, u"]");
    DslFinder linkEnd(line, u">>");
    DslFinder refEnd(line, u"[/ref]"), urlEnd(line, u"[/url]"), mediaEnd(line, u"[/s]"), videoEnd(line, u"[/video]");
    // Returns the index just past the closing text and puts the inner part's plain text in
    // `inner`; it returns -1 when the closing text is not found from `from`.
    auto takeWhole = [&](qsizetype from, DslFinder& closeTag, qsizetype closeLength, QString& inner) -> qsizetype {
        const qsizetype end = closeTag.from(from);
        if (end < 0)
            return -1;
        inner = PlainText(line.mid(from, end - from), headword);
        return end + closeLength;
    };

    qsizetype i = 0;
    // Leading spaces and tabs are skipped; the indent comes only from an [m] tag.
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
        ++i;
    for (; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'\\' && i + 1 < line.size()) {
            text += line[++i];
            continue;
        }
        if (c == u'~') {
            text += headword;
            continue;
        }
        // "<<run>>" becomes a link to "run"; a "<<" with no ">>" after it falls through and stays
        // as text.
        if (c == u'<' && i + 1 < line.size() && line[i + 1] == u'<') {
            QString word;
            const qsizetype after = takeWhole(i + 2, linkEnd, 2, word);
            if (after >= 0) {
                flushText();
                writer.link(word);
                // i is set one short, because the loop's ++i moves past the closing text.
                i = after - 1;
                continue;
            }
        }
        if (c != u'[') {
            text += c;
            continue;
        }
        // A negative result means no ']' follows, and the '[' is kept as text.
        const qsizetype close = tagEnd.from(i + 1);
        if (close < 0) {
            text += c;
            continue;
        }
        // The name is what follows "[" or "[/"; opening tags are cut at their first space, so "[c
        // red]" is named "c".
        const QStringView inside = line.mid(i + 1, close - i - 1);
        const bool closing = inside.startsWith(u'/');
        QStringView name = closing ? inside.mid(1) : inside;
        const qsizetype space = name.indexOf(u' ');
        if (space >= 0 && !closing)
            name = name.left(space);
        name = name.trimmed();

        if (!closing && (name == u"ref" || name == u"url" || name == u"s" || name == u"video")) {
            QString inner;
            DslFinder& closeTag = name == u"ref" ? refEnd : name == u"url" ? urlEnd : name == u"s" ? mediaEnd : videoEnd;
            // The closing tag's length is the name plus "[/" and "]": 6 for "[/ref]".
            const qsizetype after = takeWhole(close + 1, closeTag, name.size() + 3, inner);
            // Pending text is written first, so it comes before the link or the inner text.
            flushText();
            if (after < 0) {
                i = close;  // never closed: the tag is dropped, its text stays
                continue;
            }
            if (name == u"ref")
                writer.link(inner);
            else
                AppendEscaped(out, inner);  // an address or a media file's name, as text
            i = after - 1;
            continue;
        }
        if (closing && (name == u"ref" || name == u"url" || name == u"s" || name == u"video")) {
            i = close;  // a stray closing tag
            continue;
        }
        if (IsFrameTag(name)) {
            // Only the first opening [m...] tag of a line sets the indent: "[m3]" gives 3, and
            // "[m]" gives 0.
            if (!closing && !indentSet && name.startsWith(u'm')) {
                indentSet = true;
                result.indent = name.size() == 2 ? name[1].unicode() - u'0' : 0;
            }
            i = close;
            continue;
        }
        if (const ElementMarkup* element = FindElement(name)) {
            // Pending text is flushed before the open elements change, so it lands inside the
            // elements that were open around it.
            flushText();
            if (closing)
                writer.close(element->element);
            else
                writer.open(element->element);
            i = close;
            continue;
        }
        // Not a tag this reader knows: shown as it is written.
        text += line.mid(i, close - i + 1);
        i = close;
    }
    // Text after the last tag is written, then every element still open is closed, so each line's
    // markup stands alone.
    flushText();
    writer.closeAll();
    return result;
}

QString DslMarkupToPlainText(const QString& markup)
{
    QString out;
    for (qsizetype i = 0; i < markup.size(); ++i) {
        const QChar c = markup[i];
        if (c == u'<') {
            // A '<' with no '>' after it ends the output at that point.
            const qsizetype end = markup.indexOf(u'>', i);
            if (end < 0)
                break;
            const QStringView tag = QStringView(markup).mid(i, end - i + 1);
            // Only "<br>" and tags starting "<div" become line breaks; every other tag is dropped.
            if (tag == u"<br>" || tag.startsWith(u"<div"))
                out += u'\n';
            i = end;
        } else if (c == u'&') {
            // Only these four entities are decoded; any other '&' is kept as it is.
            static const std::pair<const char16_t*, char16_t> entities[] = {
                {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}};
            bool matched = false;
            for (const auto& [entity, ch] : entities) {
                const QStringView e(entity);
                if (QStringView(markup).mid(i, e.size()) == e) {
                    out += QChar(ch);
                    // i moves to the entity's last character, and the loop's ++i passes it.
                    i += e.size() - 1;
                    matched = true;
                    break;
                }
            }
            if (!matched)
                out += c;
        } else {
            out += c;
        }
    }
    return out.trimmed();
}

}  // namespace wm::lexicon
