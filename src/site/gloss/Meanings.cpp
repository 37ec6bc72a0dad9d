#include "site/gloss/Meanings.h"

#include <QRegularExpression>

namespace wm::site {

namespace {

constexpr qsizetype kMaxTermWords = 3;

}  // namespace

// A cross-reference rather than a meaning: "(bak.) an", "see also go".
bool CrossReference(const QString& sense)
{
    static const QRegularExpression reference(QStringLiteral("(^|[\\s(])(bak\\.|bkz\\.|see|cf\\.)(\\s|\\)|$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    return reference.match(sense).hasMatch();
}

// A term a gloss may show: words of letters (hyphens and apostrophes
// inside), not an ending ("-e"), not a description, not a letter's name.
bool Showable(const QString& term)
{
    if (term.isEmpty() || !term.front().isLetter() || term.count(u' ') >= kMaxTermWords)
        return false;
    for (QChar c : term)
        if (!c.isLetter() && c != u' ' && c != u'-' && c != u'\'' && c != QChar(0x2019))
            return false;
    const QString lower = term.toLower();
    return !lower.contains(QLatin1String("alfabe")) && !lower.contains(QLatin1String("harfi")) &&
           !lower.contains(QLatin1String("letter of the"));
}

// The meanings an article offers, in its order, cross-references left out.
QStringList MeaningTerms(const Entry& entry)
{
    static const QRegularExpression brackets(QStringLiteral("\\[[^\\]]*\\]|\\([^)]*\\)|<[^>]*>|\\{|\\}"));
    static const QRegularExpression separators(QStringLiteral("[,;:]"));
    QStringList out;
    for (const SenseGroup& group : entry.groups)
        for (QString sense : group.senses) {
            if (CrossReference(sense))
                continue;
            // Examples follow the first full stop: "istemek. Please give me ..."
            const qsizetype stop = sense.indexOf(QLatin1String(". "));
            if (stop > 0)
                sense.truncate(stop);
            sense.remove(brackets);
            for (QString term : sense.split(separators)) {
                term = term.simplified();
                while (term.endsWith(u'.') || term.endsWith(u'!') || term.endsWith(u'?'))
                    term.chop(1);
                // A few senses start with a stray full stop (play: ".oynamak").
                while (term.startsWith(u'.'))
                    term = term.mid(1).trimmed();
                if (Showable(term) && !out.contains(term))
                    out << term;
            }
        }
    return out;
}

bool LooksLikeVerb(const QString& term)
{
    return (term.endsWith(QLatin1String("mek")) || term.endsWith(QLatin1String("mak"))) && !EitherNounOrVerb(term);
}

// Everyday nouns that end as infinitives do ("ekmek" is bread, "yemek" is
// both a meal and to eat).
bool EitherNounOrVerb(const QString& term)
{
    static const QStringList nouns{QStringLiteral("ekmek"),  QStringLiteral("yemek"),  QStringLiteral("parmak"),
                                   QStringLiteral("ırmak"),  QStringLiteral("kaymak"), QStringLiteral("emek"),
                                   QStringLiteral("çakmak"), QStringLiteral("tokmak")};
    return nouns.contains(term);
}

}  // namespace wm::site
