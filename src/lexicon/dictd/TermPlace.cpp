#include "lexicon/dictd/TermPlace.h"

#include <QRegularExpression>

namespace wm::site {

bool GrammarNote(const QString& note)
{
    // Plural, pronoun, interjection, preposition, "see", "usually", endings.
    static const QStringList grammar{QStringLiteral("çoğ"),  QStringLiteral("zam"), QStringLiteral("ünlem"),
                                     QStringLiteral("edat"), QStringLiteral("bak"), QStringLiteral("gen.")};
    const QString n = note.trimmed();
    if (n.isEmpty() || n.startsWith(u'-'))
        return true;
    // The headword's own forms: "(ate, eaten)", "(der, dest)" for redder, reddest.
    static const QRegularExpression forms(QStringLiteral("^\\p{L}+(?:\\s*,\\s*\\p{L}+)+$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    if (forms.match(n).hasMatch())
        return true;
    for (const QString& g : grammar)
        if (n.startsWith(g))
            return true;
    return false;
}

namespace {

// Whether `text` carries a usage label: a bracketed note that is no grammar note.
bool Labelled(const QString& text)
{
    static const QRegularExpression note(QStringLiteral("\\(([^)]*)\\)"));
    for (auto it = note.globalMatch(text); it.hasNext();)
        if (!GrammarNote(it.next().captured(1)))
            return true;
    return false;
}

QString Clean(QString item)
{
    static const QRegularExpression brackets(QStringLiteral("\\[[^\\]]*\\]|\\([^)]*\\)|<[^>]*>"));
    item.remove(brackets);
    item.remove(u'{').remove(u'}');
    // What is left of a note cut by a comma: "(çoğ.) -children) bebek".
    if (const qsizetype close = item.indexOf(u')'); close >= 0)
        item = item.mid(close + 1);
    item = item.simplified();
    while (item.startsWith(u'.'))
        item = item.mid(1).trimmed();
    while (item.endsWith(u'.') || item.endsWith(u'!') || item.endsWith(u'?'))
        item.chop(1);
    return item;
}

int TierOf(int sense, bool labelled)
{
    if (labelled)
        return 3;
    return sense == 0 ? 0 : sense <= 2 ? 1 : 2;
}

}  // namespace

TermPlace PlaceOf(const Entry& entry, const QString& term)
{
    // The items as the reverse index takes them (TranslationTerms).
    static const QRegularExpression separators(QStringLiteral("[,;]|!\\s+(?=\\p{Lu})"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    const QString wanted = term.simplified();
    TermPlace best;
    bool found = false;
    int sense = 0;
    for (const SenseGroup& group : entry.groups) {
        for (const QString& text : group.senses) {
            // A label at the head of a sense covers all of its items.
            static const QRegularExpression head(QStringLiteral("^\\s*\\(([^)]*)\\)"));
            const auto h = head.match(text);
            const bool senseLabelled = h.hasMatch() && !GrammarNote(h.captured(1));
            const QStringList items = TranslationPart(text).split(separators);
            for (int i = 0; i < items.size(); ++i) {
                if (Clean(items[i]).compare(wanted, Qt::CaseInsensitive) != 0)
                    continue;
                const TermPlace place{TierOf(sense, senseLabelled || Labelled(items[i])), sense, i};
                if (!found || place < best)
                    best = place;
                found = true;
            }
            ++sense;
        }
    }
    if (!found)
        best = TermPlace{4, sense, 0};
    return best;
}

}  // namespace wm::site
