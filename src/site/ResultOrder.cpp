/*
 * Orders the hits and sense groups of a result page by keys worked out from their articles. Every
 * sort is stable, so hits with equal keys keep the order they arrived in. The two rank functions
 * boil a whole hit list down to one number, so the caller can put the best-answered word first.
 */
#include "site/ResultOrder.h"

#include "lexicon/dictd/TermPlace.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace wm::site {

namespace {

// Both ranks return this when `hits` is empty.
constexpr int kWorst = 9;

// Skips blank senses across all groups and gives the first real one trimmed; empty when the
// article has none.
QString FirstSense(const Entry& entry)
{
    for (const SenseGroup& group : entry.groups)
        for (const QString& sense : group.senses)
            if (!sense.trimmed().isEmpty())
                return sense.trimmed();
    return {};
}

// Whether a sense starts with a usage label: "(argo)", "(k. dili)"; a
// plural note "(çoğ.)" is none.
bool StartsWithLabel(const QString& sense)
{
    static const QRegularExpression head(QStringLiteral("^\\(([^)]*)\\)"));
    const auto m = head.match(sense);
    return m.hasMatch() && !GrammarNote(m.captured(1));
}

// Whether an article's first meaning is a Turkish verb ("fare avlamak").
bool TurkishVerbArticle(const Entry& entry)
{
    const QStringList terms = TranslationTerms(entry, 1);
    if (terms.isEmpty())
        return false;
    // Takes the last space-separated word of the first translation: "fare avlamak" gives
    // "avlamak", which ends in "mak".
    const QString last = terms.front().section(u' ', -1);
    return last.endsWith(QLatin1String("mak")) || last.endsWith(QLatin1String("mek"));
}

bool NamesWord(const Entry& entry, const QString& word)
{
    // The escaped word must stand alone between non-word characters or the ends of the sense,
    // ignoring case: "geese" matches "(çoğ.) geese) kaz" but not "geeses". The expression is built
    // anew on each call.
    const QRegularExpression whole(
        QStringLiteral("(^|[^\\w])") + QRegularExpression::escape(word) + QStringLiteral("($|[^\\w])"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    for (const SenseGroup& group : entry.groups)
        for (const QString& sense : group.senses)
            if (whole.match(sense).hasMatch())
                return true;
    return false;
}

// An article that only sends the reader to another word.
bool OnlyPointer(const Entry& entry)
{
    // An article whose senses are all blank is not a pointer; it is one only when every non-blank
    // sense starts with "(bak.)".
    bool any = false;
    for (const SenseGroup& group : entry.groups)
        for (const QString& sense : group.senses) {
            if (sense.trimmed().isEmpty())
                continue;
            if (!sense.trimmed().startsWith(QLatin1String("(bak.)")))
                return false;
            any = true;
        }
    return any;
}

// Works each key out once, sorts (key, index) pairs stably, then moves the hits into that order.
// `Key` needs only operator<.
template <typename Key>
void StableOrder(std::vector<Dictionary::Hit>& hits, const std::function<Key(const Dictionary::Hit&)>& keyOf)
{
    std::vector<std::pair<Key, std::size_t>> keys;
    keys.reserve(hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i)
        keys.emplace_back(keyOf(hits[i]), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Dictionary::Hit> ordered;
    ordered.reserve(hits.size());
    for (const auto& k : keys)
        ordered.push_back(std::move(hits[k.second]));
    hits = std::move(ordered);
}

}  // namespace

void OrderBackwardsHits(std::vector<Dictionary::Hit>& hits, const QString& term, const WordCount& frequency)
{
    StableOrder<std::pair<int, int>>(hits, [&](const Dictionary::Hit& hit) {
        // The tier comes first, then the negated count, so higher counts sort earlier: two tier-0
        // hits counted 50 and 10 give (0,-50) before (0,-10). Without `frequency` every second
        // part is 0 and the given order stands.
        return std::pair<int, int>{PlaceOf(hit.entry, term).tier, frequency ? -frequency(hit.entry.headword) : 0};
    });
}

void OrderArticles(std::vector<Dictionary::Hit>& hits, const QString& word, const QString& pos, bool turkishSenses)
{
    StableOrder<int>(hits, [&](const Dictionary::Hit& hit) {
        // The key is a sum where lower comes first. An article under another headword that names
        // `word` gets -2. With Turkish senses, a part-of-speech mismatch adds 2 and a leading
        // label adds 1. Example: pos "noun" and a first meaning "fare avlamak" give 2.
        int key = 0;
        if (!word.isEmpty() && hit.entry.headword.compare(word, Qt::CaseInsensitive) != 0 && NamesWord(hit.entry, word))
            key -= 2;
        if (turkishSenses) {
            const bool verb = TurkishVerbArticle(hit.entry);
            if ((pos == QLatin1String("verb") && !verb) || (pos == QLatin1String("noun") && verb))
                key += 2;
            if (StartsWithLabel(FirstSense(hit.entry)))
                key += 1;
        }
        return key;
    });
}

void OrderSenseGroups(Entry& entry, const QString& pos, const std::function<int(const QString& pos)>& count)
{
    // Groups labelled `pos` come first. Between the others, the higher count comes first. Without
    // `count` the comparator says false, and the order is kept.
    std::stable_sort(entry.groups.begin(), entry.groups.end(), [&](const SenseGroup& a, const SenseGroup& b) {
        const bool aWanted = !pos.isEmpty() && a.label == pos;
        const bool bWanted = !pos.isEmpty() && b.label == pos;
        if (aWanted != bWanted)
            return aWanted;
        return count && count(a.label) > count(b.label);
    });
}

int DirectRank(const std::vector<Dictionary::Hit>& hits)
{
    int best = kWorst;
    for (const auto& hit : hits)
        best = std::min(best, OnlyPointer(hit.entry) ? 1 : 0);
    return best;
}

int BackwardsRank(const std::vector<Dictionary::Hit>& hits, const QString& term)
{
    int best = kWorst;
    for (const auto& hit : hits)
        best = std::min(best, PlaceOf(hit.entry, term).tier);
    return best;
}

}  // namespace wm::site
