#pragma once

#include "lexicon/morph/TurkishSuffixes.h"

#include <QString>

#include <functional>
#include <vector>

namespace wm::site {

// Turkish words taken apart into a dictionary word and its endings, and put
// together again.
//
// The analyser tries each beginning of the word as a stem (with the changes
// endings make to it: git -> gid-, kitap -> kitab-, oyna -> oyn-) and keeps
// those the dictionaries have an entry for, verbs as infinitives in
// -mek/-mak. From each it follows the order endings come in, spelling each
// one as the generator does, as long as the spelling matches the word. So
// it proposes only words with an entry, and every analysis, given back to
// Generate, gives the word it came from. The work is bounded: words longer
// than kMaxLength, and the search past kMaxSteps, give nothing more.
class TurkishMorphology {
public:
    struct Analysis {
        QString lemma;  // "gitmek", "ev", "İstanbul"
        bool verb = false;
        std::vector<turkish::Suffix> suffixes;
        int penalty = 0;  // endings spelt as only some words spell them

        // What the endings say, for a page: "present continuous, I".
        QString path() const;
        bool operator==(const Analysis&) const = default;
    };
    using HasEntry = std::function<bool(const QString&)>;

    static constexpr qsizetype kMaxLength = 64;
    static constexpr std::size_t kMaxAnalyses = 16;
    static constexpr int kMaxSteps = 20000;
    static constexpr std::size_t kMaxSuffixes = 10;

    // The analyses of `word` whose dictionary word `hasEntry` accepts, best
    // first: those spelt by the rules before the others, then those with
    // fewer endings, then those with the shorter stem ("gözler": göz before
    // gözlemek), a verb before a noun of the same stem. A word with entries
    // of its own comes back as itself with no endings. "geliyor musun" (a
    // word and its question particle) is taken as one.
    static std::vector<Analysis> Analyse(const QString& word, const HasEntry& hasEntry);

    // `lemma` (an infinitive when `verb`) with `suffixes` in that order, as
    // written; empty when they cannot follow it in that order.
    static QString Generate(const QString& lemma, bool verb, const std::vector<turkish::Suffix>& suffixes);
};

}  // namespace wm::site
