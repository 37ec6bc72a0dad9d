#include "site/gloss/Gloss.h"

#include "lexicon/DictionaryLibrary.h"
#include "lexicon/WordFrequency.h"
#include "lexicon/morph/Morphology.h"
#include "lexicon/morph/TurkishMorphology.h"
#include "site/DictionaryPages.h"
#include "site/TypeStems.h"
#include "site/gloss/FunctionWords.h"
#include "site/gloss/Meanings.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace wm::site {

namespace {

constexpr int kMaxPhraseWords = 4;
constexpr int kMaxCandidates = 10;

bool IsTurkish(const QString& iso3)
{
    return iso3 == QLatin1String("tur");
}

// Lower case as the language writes it: Turkish "I" is "ı", "İ" is "i".
QString Lower(QString word, const QString& iso3)
{
    if (IsTurkish(iso3)) {
        word.replace(QChar(0x130), u'i');
        word.replace(u'I', QChar(0x131));
    }
    return word.toLower();
}

struct Candidate {
    QString term;
    int place = 0;  // where its article gives it, from 0; for headwords naming the word, their order
};

// What a word means in the other language: a direct dictionary's senses,
// each with its place in its article; otherwise the headwords that name it.
std::vector<Candidate> Candidates(const DictionaryLibrary& library, const QString& word, const QString& from,
                                  const QString& to, bool* direct = nullptr, int* hits = nullptr)
{
    const DictionaryLibrary::Translation t = library.translate(word, from, to);
    if (direct)
        *direct = t.via == QLatin1String("direct");
    if (hits)
        *hits = static_cast<int>(t.hits.size());
    std::vector<Candidate> out;
    const auto add = [&out](const QString& term, int place) {
        for (const Candidate& c : out)
            if (c.term == term)
                return;
        out.push_back(Candidate{term, place});
    };
    if (t.via == QLatin1String("direct")) {
        for (const auto& [name, hit] : t.hits) {
            const QStringList terms = MeaningTerms(hit.entry);
            for (qsizetype i = 0; i < terms.size(); ++i)
                add(terms[i], static_cast<int>(i));
        }
        return out;
    }
    int place = 0;
    for (const QString& term : t.terms)
        if (Showable(term))
            add(term, place++);
    return out;
}

struct Choice {
    QString gloss;
    QStringList others;
    double score = 0;
};

// Chooses among a word's translations by agreement between the two
// directions: lower scores are better.
std::optional<Choice> Choose(const DictionaryLibrary& library, const QString& key, const QString& from, const QString& to,
                             const WordFrequency& frequency)
{
    bool direct = false;
    std::vector<Candidate> candidates = Candidates(library, key, from, to, &direct);
    if (candidates.empty())
        return std::nullopt;
    const bool english = to == QLatin1String("eng");
    const bool fromEnglish = from == QLatin1String("eng");
    const bool sourceVerb = IsTurkish(from) && LooksLikeVerb(key);
    // How much of the English word's use is as a verb: its Turkish meaning
    // should be a verb as often.
    double verbShare = 0.5;
    if (fromEnglish) {
        const int all = frequency.count(key);
        if (all > 0)
            verbShare = static_cast<double>(frequency.count(key, WordFrequency::Pos::Verb)) / all;
    }
    if (candidates.size() > (direct ? kMaxCandidates : 3 * kMaxCandidates))
        candidates.resize(direct ? kMaxCandidates : 3 * kMaxCandidates);
    std::vector<std::pair<double, QString>> scored;
    for (const Candidate& cand : candidates) {
        const QString& c = cand.term;
        double score = static_cast<double>(cand.place) * (direct ? 1.5 : 0.2);
        score += 5.0 * static_cast<double>(c.count(u' '));
        if (c.front().isUpper() && !key.front().isUpper())
            score += 8;
        bool backDirect = false;
        int backHits = 0;
        const std::vector<Candidate> back = Candidates(library, c, to, from, &backDirect, &backHits);
        if (fromEnglish && IsTurkish(to)) {
            if (!EitherNounOrVerb(c))
                score += 6.0 * (LooksLikeVerb(c) ? 1.0 - verbShare : verbShare);
        }
        int rank = -1;
        for (const Candidate& b : back)
            if (rank < 0 && Lower(b.term, from) == key)
                rank = b.place;
        // A small dictionary of the other direction may name only the
        // word's main sense ("hava": air): the word's own dictionary read
        // backwards tells whether the candidate gives the word too
        // (weather: "hava").
        if (rank < 0 && backDirect) {
            if (Dictionary* forward = library.find(from, to)) {
                for (const Dictionary::Hit& hit : forward->reverseLookup(c))
                    if (Lower(hit.entry.headword, from) == key) {
                        rank = 0;
                        score += 3;
                        break;
                    }
            }
        }
        // The first meaning of one of the word's own articles is taken as
        // agreed even when the dictionary read backwards does not file it
        // as written (play: ".oynamak").
        if (rank < 0 && direct && !backDirect && cand.place == 0)
            rank = 0;
        if (rank < 0)
            score += 30;
        else if (backDirect)
            score += 1.5 * std::min(rank, 12);
        if (english) {
            const int verbCount = frequency.count(c, WordFrequency::Pos::Verb);
            const int count = sourceVerb ? verbCount : frequency.count(c) - verbCount;
            score -= std::min(std::log2(count + 1.0), 8.0);
        } else {
            // A headword of the small Turkish–English dictionary is an
            // everyday word; otherwise, the more English words name it the
            // more common it is.
            score -= backDirect ? 2.0 : 0.5 * std::min(std::log2(backHits + 1.0), 4.0);
        }
        scored.emplace_back(score, c);
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Choice choice{scored.front().second, {}, scored.front().first};
    for (std::size_t i = 1; i < scored.size(); ++i)
        choice.others << scored[i].second;
    return choice;
}

// The English word for what a Turkish case ending says: "bahçede" is "in" the garden.
QString CaseWord(const TurkishMorphology::Analysis& a)
{
    using S = turkish::Suffix;
    if (a.verb)
        return {};
    for (S s : a.suffixes) {
        if (s == S::Locative)
            return QStringLiteral("in");
        if (s == S::Ablative)
            return QStringLiteral("from");
        if (s == S::Dative)
            return QStringLiteral("to");
    }
    return {};
}

struct WordGloss {
    GlossPiece::Kind kind = GlossPiece::Kind::Unknown;
    QString gloss, base;
    QStringList others;
};

WordGloss GlossWord(const DictionaryLibrary& library, const QString& word, const QString& from, const QString& to,
                    Morphology* morphology, const WordFrequency& frequency)
{
    const QString key = Lower(word, from);
    if (auto small = FunctionWordGloss(key, from, to))
        return {GlossPiece::Kind::Function, *small, {}, {}};
    // The word itself and its base forms compete: "çocuklar" is named by
    // an English article or two, "çocuk" is "child".
    WordGloss best;
    double bestScore = 0;
    const auto consider = [&](const QString& base, const QString& prefix, double extra) {
        std::optional<Choice> choice;
        if (auto small = FunctionWordGloss(base, from, to))
            choice = Choice{*small, {}, -100};
        else
            choice = Choose(library, base, from, to, frequency);
        if (!choice || (best.kind != GlossPiece::Kind::Unknown && choice->score + extra >= bestScore))
            return;
        best = {GlossPiece::Kind::Word, prefix.isEmpty() ? choice->gloss : prefix + u' ' + choice->gloss,
                base == key ? QString() : base, choice->others};
        bestScore = choice->score + extra;
    };
    consider(key, {}, 0);
    if (!morphology)
        return best;
    if (IsTurkish(from)) {
        const TypeDictionaries reads = DictionariesOfType(library, QStringLiteral("tr-en"));
        const auto hasEntry = [&](const QString& w) {
            return to == QLatin1String("eng") ? TypeHasArticlesFor(reads, w)
                                              : !library.translate(w, from, to).terms.isEmpty();
        };
        int tried = 0;
        for (const TurkishMorphology::Analysis& a : TurkishMorphology::Analyse(key, hasEntry)) {
            if (a.lemma == key || ++tried > 3)
                continue;
            consider(a.lemma, to == QLatin1String("eng") ? CaseWord(a) : QString(), 0.5 * tried);
        }
        if (best.kind != GlossPiece::Kind::Unknown)
            return best;
    }
    for (const Morphology::Form& form : morphology->baseForms(word, from, 3))
        consider(Lower(form.base, from), {}, 0.5);
    return best;
}

// A dictionary headword of several words: its meaning, when the dictionary
// has an article for the whole phrase.
std::optional<Choice> GlossPhrase(const DictionaryLibrary& library, const QString& phrase, const QString& from,
                                  const QString& to, const WordFrequency& frequency)
{
    const DictionaryLibrary::Translation t = library.translate(phrase, from, to);
    if (t.via != QLatin1String("direct"))
        return std::nullopt;
    bool whole = false;
    for (const auto& [name, hit] : t.hits)
        whole = whole || Lower(hit.entry.headword, from) == phrase;
    if (!whole)
        return std::nullopt;
    return Choose(library, phrase, from, to, frequency);
}

}  // namespace

std::vector<GlossPiece> GlossPieces(const DictionaryLibrary& library, const QString& text, const QString& from,
                                    const QString& to, Morphology* morphology, const WordFrequency& frequency)
{
    static const QRegularExpression tokens(QStringLiteral("[\\w'’-]+|[^\\w'’-]+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    // The text's tokens: words and what lies between them.
    QStringList parts;
    for (auto it = tokens.globalMatch(text); it.hasNext();)
        parts << it.next().captured();
    const auto isWord = [&parts](qsizetype i) { return i < parts.size() && parts[i].front().isLetter(); };

    std::vector<GlossPiece> out;
    std::map<QString, WordGloss> seen;
    for (qsizetype i = 0; i < parts.size();) {
        if (!isWord(i)) {
            out.push_back(GlossPiece{GlossPiece::Kind::Text, parts[i], parts[i], {}, {}});
            ++i;
            continue;
        }
        // The longest phrase that starts here: words with single spaces between them.
        bool matched = false;
        QStringList words{parts[i]};
        for (qsizetype j = i + 1; j + 1 < parts.size() && words.size() < kMaxPhraseWords; j += 2) {
            if (parts[j] != QLatin1String(" ") || !isWord(j + 1))
                break;
            words << parts[j + 1];
        }
        for (qsizetype n = words.size(); n >= 2 && !matched; --n) {
            const QString source = words.mid(0, n).join(u' ');
            const QString key = Lower(source, from);
            GlossPiece piece{GlossPiece::Kind::Function, source, {}, {}, {}};
            if (auto small = FunctionWordGloss(key, from, to)) {
                piece.gloss = *small;
            } else if (auto choice = GlossPhrase(library, key, from, to, frequency)) {
                piece.kind = GlossPiece::Kind::Phrase;
                piece.gloss = choice->gloss;
                piece.others = choice->others;
            } else {
                continue;
            }
            out.push_back(std::move(piece));
            i += 2 * n - 1;
            matched = true;
        }
        if (matched)
            continue;
        const QString key = Lower(parts[i], from);
        auto found = seen.find(key);
        if (found == seen.end())
            found = seen.emplace(key, GlossWord(library, parts[i], from, to, morphology, frequency)).first;
        const WordGloss& g = found->second;
        out.push_back(GlossPiece{g.kind, parts[i], g.gloss, g.base, g.others});
        ++i;
    }
    // English "to" before a verb is its infinitive, which Turkish says in the verb.
    if (from == QLatin1String("eng") && IsTurkish(to)) {
        for (std::size_t k = 0; k + 2 < out.size(); ++k)
            if (out[k].kind == GlossPiece::Kind::Function && out[k].gloss == QLatin1String("(-e)") &&
                Lower(out[k].source, from) == QLatin1String("to") && LooksLikeVerb(out[k + 2].gloss))
                out[k].gloss.clear();
    }
    return out;
}

QString GlossLine(const std::vector<GlossPiece>& pieces)
{
    QString line;
    for (const GlossPiece& p : pieces) {
        if (p.kind == GlossPiece::Kind::Unknown)
            line += u'[' + p.source + u']';
        else
            line += p.gloss;
    }
    // Words left out leave their spaces behind.
    static const QRegularExpression spaces(QStringLiteral("[ \\t]{2,}"));
    static const QRegularExpression beforePunctuation(QStringLiteral("[ \\t]+([.,;:!?])"));
    line.replace(spaces, QStringLiteral(" "));
    line.replace(beforePunctuation, QStringLiteral("\\1"));
    return line.trimmed();
}

}  // namespace wm::site
