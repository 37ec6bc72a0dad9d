#include "site/WordPool.h"

#include "lexicon/WordFrequency.h"
#include "site/gloss/FunctionWords.h"
#include "site/gloss/Meanings.h"

#include <QRandomGenerator64>

#include <algorithm>

namespace wm::site {

namespace {

// An everyday word to learn: letters only, as the dictionary writes a headword.
bool PlainWord(const QString& w)
{
    if (w.size() < 3 || w.size() > 12)
        return false;
    for (QChar c : w)
        if (c < u'a' || c > u'z')
            return false;
    return true;
}

// The words learners meet most, most frequent first: WordNet's counts of
// how often each was met in ordinary text, without the small words a
// dictionary explains rather than translates ("be", "have" stay: they are
// verbs to learn; "the", "of" are not counted there at all).
const std::vector<QString>& FrequentWords(const WordFrequency& frequency)
{
    static const std::vector<QString> words = [&frequency] {
        std::vector<QString> out;
        for (const auto& [word, count] : frequency.frequentWords(kPoolMinimumCount))
            if (PlainWord(word) && !FunctionWordGloss(word, QStringLiteral("eng"), QStringLiteral("tur")))
                out.push_back(word);
        return out;
    }();
    return words;
}

// The part of speech the word is used as most.
WordFrequency::Pos MainPos(const WordFrequency& frequency, const QString& word)
{
    WordFrequency::Pos best = WordFrequency::Pos::Noun;
    int most = -1;
    for (auto pos :
         {WordFrequency::Pos::Noun, WordFrequency::Pos::Verb, WordFrequency::Pos::Adjective, WordFrequency::Pos::Adverb}) {
        const int n = frequency.count(word, pos);
        if (n > most) {
            most = n;
            best = pos;
        }
    }
    return best;
}

// The name a WordNet article gives a part of speech.
QString WordNetLabel(WordFrequency::Pos pos)
{
    switch (pos) {
    case WordFrequency::Pos::Verb:
        return QStringLiteral("verb");
    case WordFrequency::Pos::Adjective:
        return QStringLiteral("adjective");
    case WordFrequency::Pos::Adverb:
        return QStringLiteral("adverb");
    default:
        return QStringLiteral("noun");
    }
}

}  // namespace

QStringList LearningMeanings(const std::vector<Dictionary::Hit>& articles, const QString& word, bool verb, int count)
{
    // The meanings of the word's own articles in the part of speech asked
    // for; single words, and phrases only when there are none (they are
    // mostly narrower senses: "çay", not "çay fidanı"); no names ("Thea
    // sinensis" is the tea plant's).
    QStringList words, phrases;
    for (const Dictionary::Hit& hit : articles) {
        if (hit.entry.headword != word)
            continue;
        for (const QString& term : MeaningTerms(hit.entry)) {
            const bool termVerb =
                LooksLikeVerb(term) || term.endsWith(QLatin1String(" etmek")) || term.endsWith(QLatin1String(" olmak"));
            if ((!EitherNounOrVerb(term) && termVerb != verb) || term.front().isUpper())
                continue;
            QStringList& list = term.contains(u' ') ? phrases : words;
            if (!words.contains(term) && !phrases.contains(term))
                list << term;
        }
    }
    return (words.isEmpty() ? phrases : words).mid(0, count);
}

std::vector<PoolWord> DrawWords(DictionaryLibrary& library, std::size_t count, std::uint64_t seed, bool withDefinitions)
{
    std::vector<PoolWord> out;
    Dictionary* dict = library.find(QStringLiteral("eng"), QStringLiteral("tur"));
    if (!dict || !dict->load() || dict->index()->size() == 0)
        return out;
    const WordFrequency& frequency = WordFrequency::English();
    const std::vector<QString>& pool = FrequentWords(frequency);
    Dictionary* wn = withDefinitions ? library.wordNet() : nullptr;
    // The pool in an order of the seed's.
    std::vector<std::uint32_t> order(pool.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    QRandomGenerator64 random(seed);
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[static_cast<std::size_t>(random.bounded(static_cast<quint64>(i)))]);
    for (std::size_t k = 0; k < order.size() && out.size() < count; ++k) {
        const QString& w = pool[order[k]];
        const auto articles = dict->lookup(w);
        const WordFrequency::Pos pos = MainPos(frequency, w);
        const QStringList meanings = LearningMeanings(articles, w, pos == WordFrequency::Pos::Verb, 4);
        if (meanings.isEmpty())
            continue;
        PoolWord word{w, {}, meanings, {}};
        for (const Dictionary::Hit& hit : articles)
            if (hit.entry.headword == w && word.pronunciation.isEmpty())
                word.pronunciation = hit.entry.pronunciation;
        if (wn) {
            // The definition of the same part of speech.
            const QString label = WordNetLabel(pos);
            for (const auto& hit : wn->lookup(w)) {
                for (const SenseGroup& group : hit.entry.groups)
                    if (word.definition.isEmpty() && !group.senses.isEmpty() && group.label == label)
                        word.definition = group.senses.front();
            }
            // The definition without its examples: "a beverage made by
            // steeping tea leaves in water; \"iced tea is ...\"".
            const qsizetype example = word.definition.indexOf(QLatin1String("; \""));
            if (example > 0)
                word.definition.truncate(example);
            word.definition.remove(u'{').remove(u'}');
        }
        out.push_back(std::move(word));
    }
    return out;
}

}  // namespace wm::site
