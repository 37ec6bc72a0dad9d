#pragma once

#include "lexicon/dictd/Entry.h"

#include <QString>

#include <tuple>

namespace wm::site {

// Where a translation stands in an article read backwards, for putting the
// articles a learner wants first: one that gives the term plainly as its
// first meaning before one that gives it in a later sense, behind a usage
// label such as "(argo)" or "(matb.)", or only inside a longer phrase.
struct TermPlace {
    // 0: a whole item of the first sense; 1: a whole item of the second or
    // third; 2: of a later sense; 3: behind a usage label; 4: only inside a
    // longer item or not written as it was asked.
    int tier = 4;
    int sense = 0;  // which sense, from 0
    int item = 0;   // which item of that sense, from 0

    auto key() const { return std::tie(tier, sense, item); }
    bool operator<(const TermPlace& other) const { return key() < other.key(); }
};

TermPlace PlaceOf(const Entry& entry, const QString& term);

// Whether a bracketed note of an article (without its brackets) only says
// something about the grammar ("çoğ." plural, "zam." pronoun, "-ded, -ding")
// or points elsewhere ("bak."), rather than where the word is used ("argo",
// "tıb.").
bool GrammarNote(const QString& note);

}  // namespace wm::site
