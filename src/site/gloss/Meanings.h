#pragma once

#include "lexicon/dictd/Entry.h"

#include <QString>
#include <QStringList>

namespace wm::site {

// What of a dictionary article a learner or a gloss may be shown as a
// meaning: the words and short phrases of its senses, in order, without
// cross-references ("(bak.) an", "see go"), endings ("-e"), bracketed
// notes, examples, descriptions of more than three words, or a letter's
// name ("ingiliz alfabesinin ilk harfi").
QStringList MeaningTerms(const Entry& entry);

// Whether a term may be shown as a meaning: letters, spaces, hyphens and
// apostrophes only, starting with a letter, at most three words.
bool Showable(const QString& term);

// Whether a sense only points to another article.
bool CrossReference(const QString& sense);

// Whether a Turkish term reads as a verb: an infinitive in -mek/-mak, not
// one of the everyday nouns spelt so ("ekmek" is bread).
bool LooksLikeVerb(const QString& term);
// Whether a Turkish term may be a noun or a verb ("yemek": a meal, to eat).
bool EitherNounOrVerb(const QString& term);

}  // namespace wm::site
