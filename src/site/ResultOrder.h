#pragma once

#include "lexicon/dictd/Dictionary.h"

#include <QString>

#include <functional>
#include <vector>

namespace wm::site {

// The order a result page shows articles and senses in: the meaning a
// learner looks for first.

// How often a word is used (0: unknown), for putting common words first.
using WordCount = std::function<int(const QString&)>;

// Articles found among the translations of a dictionary read backwards:
// those that give `term` plainly and early (see TermPlace) first, among
// those the more frequent headword first (with `frequency`), otherwise as
// given.
void OrderBackwardsHits(std::vector<Dictionary::Hit>& hits, const QString& term, const WordCount& frequency = {});

// The articles of a headword looked up for `word`, a form of it whose part
// of speech is `pos` ("noun", "verb", ...; empty when unknown): articles that
// name the form itself ("(çoğ.) geese) kaz") first, those whose meanings are
// of another part of speech (Turkish verbs in -mak/-mek for a plural) and
// those that start with a usage label ("(argo)") last. The senses are in
// Turkish when `turkishSenses`; otherwise only the form counts.
void OrderArticles(std::vector<Dictionary::Hit>& hits, const QString& word, const QString& pos, bool turkishSenses);

// A WordNet article's parts of speech: `pos` first, then the part of speech
// its headword is most used in (`count` of the headword in a part of speech
// named as the group's label), otherwise as given.
void OrderSenseGroups(Entry& entry, const QString& pos, const std::function<int(const QString& pos)>& count);

// How well articles answer a look-up, for putting the best answered word
// first on a page: 0 best. An article looked up by its headword counts 0
// unless it only points to another word ("(bak.) goose"), articles read
// backwards as their best TermPlace tier.
int DirectRank(const std::vector<Dictionary::Hit>& hits);
int BackwardsRank(const std::vector<Dictionary::Hit>& hits, const QString& term);

}  // namespace wm::site
