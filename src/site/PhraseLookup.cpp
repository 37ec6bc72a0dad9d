#include "site/PhraseLookup.h"

#include <QRegularExpression>

namespace wm::site {

namespace {

constexpr std::size_t kForms = 3;
constexpr int kMaxSubEntries = 6;

}  // namespace

QStringList PhraseBaseForms(const QString& phrase, const QString& iso3, Morphology& morphology,
                            const Morphology::HasEntry& hasEntry)
{
    QStringList words = phrase.simplified().split(u' ', Qt::SkipEmptyParts);
    QStringList out;
    if (words.size() < 2)
        return out;
    const bool english = iso3 == QLatin1String("eng");
    const qsizetype at = english ? 0 : words.size() - 1;
    // Verbs first: the phrase's inflected word is its verb.
    std::vector<Morphology::Form> forms = morphology.baseForms(words[at], iso3, kForms, nullptr, hasEntry);
    std::stable_partition(forms.begin(), forms.end(),
                          [](const Morphology::Form& f) { return f.pos == QLatin1String("verb"); });
    for (const Morphology::Form& form : forms) {
        if (form.base.contains(u' '))
            continue;
        QStringList changed = words;
        changed[at] = form.base;
        const QString variant = changed.join(u' ');
        if (!out.contains(variant) && variant.compare(phrase.simplified(), Qt::CaseInsensitive) != 0)
            out << variant;
    }
    return out;
}

std::vector<Entry> SubEntries(Dictionary& dictionary, const QString& phrase, QString* foundIn)
{
    std::vector<Entry> out;
    const QString wanted = phrase.simplified();
    const QStringList words = wanted.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2)
        return out;
    // At the start of a sense, after the end of the sentence before it or
    // after a closing note ("çürütmek (sav) pick up kaldırmak").
    const QRegularExpression at(QStringLiteral("(?:^|[.;!?)]\\s+|^\\d+\\.\\s+)(") + QRegularExpression::escape(wanted) +
                                    QStringLiteral(")\\s+([^.]+)"),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // Whether the text after the phrase goes on with more of a longer
    // phrase ("give up the ghost") rather than its meaning.
    const auto goesOn = [&dictionary](const QString& rest) {
        const QString next = rest.section(u' ', 0, 0).remove(QRegularExpression(QStringLiteral("[^\\w']")));
        return !next.isEmpty() && dictionary.hasHeadword(next) && next.front().isLower() &&
               dictionary.from() != dictionary.to() && next.toLower() == next &&
               QRegularExpression(QStringLiteral("^[a-z']+$")).match(next).hasMatch();
    };
    // The words of the phrase, each a headword whose article may explain it:
    // the first (the verb of a phrasal verb) first.
    for (const QString& word : words) {
        Entry exact;
        exact.headword = wanted;
        exact.groups.push_back(SenseGroup{});
        QStringList longer;
        for (const Dictionary::Hit& hit : dictionary.lookup(word)) {
            for (const SenseGroup& group : hit.entry.groups)
                for (const QString& sense : group.senses)
                    for (auto it = at.globalMatch(sense); it.hasNext();) {
                        const auto m = it.next();
                        const QString rest = m.captured(2).simplified();
                        if (rest.isEmpty())
                            continue;
                        if (goesOn(rest)) {
                            if (longer.size() < kMaxSubEntries)
                                longer << m.captured(1) + u' ' + rest;
                        } else if (exact.groups.front().senses.size() < kMaxSubEntries &&
                                   !exact.groups.front().senses.contains(rest)) {
                            exact.groups.front().senses << rest;
                        }
                    }
            if (!exact.groups.front().senses.isEmpty() || !longer.isEmpty()) {
                if (foundIn && foundIn->isEmpty())
                    *foundIn = hit.entry.headword;
            }
        }
        if (exact.groups.front().senses.isEmpty() && longer.isEmpty())
            continue;
        if (!longer.isEmpty())
            exact.groups.push_back(SenseGroup{QStringLiteral("longer phrases"), longer});
        if (exact.groups.front().senses.isEmpty())
            exact.groups.erase(exact.groups.begin());
        out.push_back(std::move(exact));
        break;
    }
    return out;
}

}  // namespace wm::site
