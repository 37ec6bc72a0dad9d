/*
 * Turns text into styled segments for speech. ParseSpeechMarkup first checks that the whole text
 * parses as XML; text that does not, or text not meant as markup, becomes one plain segment.
 * Well-formed text goes to Parser, a hand-written scanner that keeps a stack of styles, pushing
 * one entry per opening tag and popping one per closing tag. Characters are gathered with their
 * source positions into the current segment. Every tag flushes that segment, so each segment
 * carries a single style. Entities and CDATA are decoded, while comments, processing instructions
 * and declarations are skipped.
 */
#include "platform/espeak/SpeechMarkup.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace wm {

namespace {

bool IsWellFormed(const QString& text)
{
    // Wrapping the text in a root element lets plain text and several top-level elements parse as
    // one document.
    QXmlStreamReader reader(QStringLiteral("<wm>") + text + QStringLiteral("</wm>"));
    while (!reader.atEnd()) {
        reader.readNext();
    }
    return !reader.hasError();
}

QString DecodeEntity(const QString& name)
{
    static const QHash<QString, QString> named = {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
    if (name.startsWith(u'#')) {
        bool ok = false;
        // "#x41" goes through the hex branch and "#65" through the decimal one; both give "A". A
        // number that fails to parse, or an unknown name, gives an empty string, so the reference
        // is dropped.
        const uint code = name.startsWith(QLatin1String("#x")) ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok);
        if (ok) {
            // A code above 0xFFFF becomes a surrogate pair, and the caller gives both units the
            // same position.
            const char32_t c = code;
            return QString::fromUcs4(&c, 1);
        }
        return QString();
    }
    return named.value(name);
}

int Clamp10(int value)
{
    return std::clamp(value, -10, 10);
}

// Applies "Name=...;Language=..." attribute lists of <voice>.
void ApplyVoiceAttributes(const QString& list, SpeechStyle* style)
{
    // Name clears the language and Language clears the name, so whichever of the two comes last in
    // the list decides how the voice is looked up.
    for (const QString& part : list.split(u';', Qt::SkipEmptyParts)) {
        const QString key = part.section(u'=', 0, 0).trimmed().toLower();
        const QString value = part.section(u'=', 1).trimmed();
        if (key == QLatin1String("name")) {
            style->voiceName = value;
            style->voiceLanguage.clear();
        } else if (key == QLatin1String("language")) {
            // Keeps only the text before a space. For example, "Language=409 40C" gives "409".
            style->voiceLanguage = value.section(u'=', 0, 0).section(u' ', 0, 0);
            style->voiceName.clear();
        }
    }
}

// Positions are ints, as in SpeechSegment::sourcePos: a text to speak is far
// shorter than INT_MAX characters.
class Parser {
public:
    // The default style at index 0 is the bottom of the stack, and a closing tag never pops it.
    explicit Parser(const QString& text) : src_(text) { styles_.append(SpeechStyle{}); }

    QList<SpeechSegment> Run()
    {
        int i = 0;
        const int n = int(src_.size());
        while (i < n) {
            const QChar c = src_[i];
            if (c == u'<') {
                i = markup(i);
            } else if (c == u'&') {
                // The next ';' ends the reference. Every unit it decodes to takes the position of
                // the '&'.
                const int end = int(src_.indexOf(u';', i));
                if (end < 0) {
                    // No entity: an ampersand as it stands.
                    add(c, i);
                    ++i;
                    continue;
                }
                const QString decoded = DecodeEntity(src_.mid(i + 1, end - i - 1));
                for (QChar d : decoded) {
                    add(d, i);
                }
                i = end + 1;
            } else {
                add(c, i);
                ++i;
            }
        }
        flush();
        return segments_;
    }

private:
    void add(QChar c, int pos)
    {
        // In spelled text, each non-space character becomes its own segment. Spaces stay in
        // current_ and are dropped by the next flush, because a whitespace-only segment is never
        // kept.
        if (styles_.last().spell && !c.isSpace()) {
            // Spelled text: every character on its own.
            flush();
            current_.text.append(c);
            current_.sourcePos.append(pos);
            flush();
            return;
        }
        current_.text.append(c);
        current_.sourcePos.append(pos);
    }

    void flush()
    {
        // Runs of only whitespace are discarded. The segment takes the style on top of the stack
        // at flush time, which is why every tag flushes before it changes the stack.
        if (!current_.text.trimmed().isEmpty()) {
            current_.style = styles_.last();
            segments_.append(current_);
        }
        current_ = SpeechSegment{};
    }

    int skipTo(int from, const QString& end) const
    {
        const int at = int(src_.indexOf(end, from));
        // An unterminated construct skips to the end of the text, which ends the scan.
        return at < 0 ? int(src_.size()) : at + int(end.size());
    }

    int markup(int i)
    {
        if (src_.mid(i, 4) == QLatin1String("<!--")) {
            return skipTo(i, QStringLiteral("-->"));
        }
        if (src_.mid(i, 9) == QLatin1String("<![CDATA[")) {
            // CDATA content is added character by character, each with its own position. An
            // unterminated section runs to the end, and end+3 past the end simply stops Run's
            // loop.
            int end = int(src_.indexOf(QLatin1String("]]>"), i + 9));
            if (end < 0)
                end = int(src_.size());
            for (int k = i + 9; k < end; ++k) {
                add(src_[k], k);
            }
            return end + 3;
        }
        // A processing instruction ends at "?>" (it may hold ">" and "<"
        // before that); a declaration at the first ">".
        if (src_.mid(i, 2) == QLatin1String("<?")) {
            return skipTo(i + 2, QStringLiteral("?>"));
        }
        if (src_.mid(i, 2) == QLatin1String("<!")) {
            return skipTo(i, QStringLiteral(">"));
        }
        // Find the tag's end outside quoted values.
        int k = i + 1;
        QChar quote;
        // Quote tracking keeps a '>' inside an attribute value from ending the tag. An
        // unterminated tag leaves k at the text's length.
        for (; k < src_.size(); ++k) {
            const QChar c = src_[k];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                break;
            }
        }
        QString tag = src_.mid(i + 1, k - i - 1).trimmed();
        // Any closing tag pops one style, whatever its name.
        if (tag.startsWith(u'/')) {
            flush();
            if (styles_.size() > 1) {
                styles_.removeLast();
            }
            return k + 1;
        }
        // A self-closing tag changes the current top style without pushing. So <rate speed="5"/>
        // changes the rate for the rest of the enclosing element.
        const bool empty = tag.endsWith(u'/');
        if (empty) {
            tag.chop(1);
        }
        // Made once: markup nested thousands deep has as many tags.
        static const QRegularExpression kSpace(QStringLiteral("\\s"));
        // The element name is the text up to the first whitespace, lowercased, so "VOICE" and
        // "voice" match alike.
        const QString name = tag.section(kSpace, 0, 0).toLower();
        QHash<QString, QString> attributes;
        static const QRegularExpression attribute(QStringLiteral("([\\w:.-]+)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"));
        // Matches key="v" or key='v'. Group 2 is null for a single-quoted value, so group 3 is
        // used instead.
        for (auto it = attribute.globalMatch(tag.mid(name.size())); it.hasNext();) {
            const auto match = it.next();
            attributes.insert(match.captured(1).toLower(),
                              match.captured(2).isNull() ? match.captured(3) : match.captured(2));
        }
        // Flushing first keeps the text read so far in the style that was in force before this
        // tag.
        flush();
        if (!empty) {
            styles_.append(styles_.last());
        }
        apply(name, attributes);
        return k + 1;
    }

    void apply(const QString& name, const QHash<QString, QString>& a)
    {
        SpeechStyle& style = styles_.last();
        // A missing or non-numeric attribute gives false and leaves the target unchanged.
        auto number = [&](const char* key, int* out) {
            bool ok = false;
            const int value = a.value(QString::fromLatin1(key)).trimmed().toInt(&ok);
            if (ok)
                *out = value;
            return ok;
        };
        int value = 0;
        if (name == QLatin1String("voice")) {
            // "required" is read after "optional", so its entries override those of "optional".
            ApplyVoiceAttributes(a.value(QStringLiteral("optional")), &style);
            ApplyVoiceAttributes(a.value(QStringLiteral("required")), &style);
        } else if (name == QLatin1String("lang")) {
            style.voiceLanguage = a.value(QStringLiteral("langid")).section(u';', 0, 0).trimmed();
            style.voiceName.clear();
        } else if (name == QLatin1String("rate")) {
            // With absspeed=2 speed=3 in one tag, absoluteRate becomes 2 and rateChange becomes
            // 0+3 = 3.
            if (number("absspeed", &value)) {
                style.absoluteRate = Clamp10(value);
                style.rateChange = 0;
            }
            // Relative changes add to those of enclosing elements. speed=6 nested in speed=6 gives
            // clamp(12) = 10.
            if (number("speed", &value))
                style.rateChange = Clamp10(style.rateChange + value);
        } else if (name == QLatin1String("volume")) {
            if (number("level", &value))
                style.volume = std::clamp(value, 0, 100);
        } else if (name == QLatin1String("pitch")) {
            // Pitch works the same way: the absolute value is set first, then the relative one is
            // added and clamped.
            if (number("absmiddle", &value))
                style.pitch = Clamp10(value);
            if (number("middle", &value))
                style.pitch = Clamp10(style.pitch + value);
        } else if (name == QLatin1String("emph")) {
            style.emphasis = true;
        } else if (name == QLatin1String("spell")) {
            style.spell = true;
        } else if (name == QLatin1String("silence")) {
            // The silence goes straight into segments_. Text before it was already flushed, so the
            // order is kept. The length is capped at 60000 ms.
            if (number("msec", &value) && value > 0) {
                SpeechSegment silence;
                silence.silenceMs = std::min(value, 60000);
                silence.style = style;
                segments_.append(silence);
            }
        }
    }

    // A reference to the caller's text, so the parser must not outlive it. ParseSpeechMarkup uses
    // the parser within a single expression.
    const QString& src_;
    QList<SpeechStyle> styles_;
    QList<SpeechSegment> segments_;
    SpeechSegment current_;
};

}  // namespace

QList<SpeechSegment> ParseSpeechMarkup(const QString& text, bool asMarkup)
{
    if (!asMarkup || !IsWellFormed(text)) {
        SpeechSegment plain;
        plain.text = text;
        // In plain text, each UTF-16 unit maps to its own index.
        plain.sourcePos.resize(text.size());
        for (int i = 0; i < text.size(); ++i) {
            plain.sourcePos[i] = i;
        }
        // Text that is empty or only whitespace gives no segments at all.
        if (text.trimmed().isEmpty()) {
            return {};
        }
        return {plain};
    }
    return Parser(text).Run();
}

}  // namespace wm
