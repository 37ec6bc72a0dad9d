#pragma once

#include "lexicon/dictd/Dictionary.h"
#include "lexicon/morph/Morphology.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace wm::site {

// Look-ups of several words: phrasal verbs ("give up"), idioms and set
// phrases ("teşekkür ederim").

// The phrase with its verb in its base form, for a language (three-letter
// code): the first word of an English phrase ("gave up" -> "give up"), the
// last of a Turkish one ("teşekkür ederim" -> "teşekkür etmek"). Without the
// phrase itself; empty for a single word.
// `hasEntry` as for Morphology::baseForms.
QStringList PhraseBaseForms(const QString& phrase, const QString& iso3, Morphology& morphology,
                            const Morphology::HasEntry& hasEntry = {});

// A phrase explained inside the article of one of its words: "give up vaz
// geçmek, teslim olmak" in the article "give". Each as an article of its own
// whose headword is the phrase; longer phrases that start with it ("give up
// the ghost ...") follow as senses of their own. `foundIn` is set to the
// headword of the article they came from.
std::vector<Entry> SubEntries(Dictionary& dictionary, const QString& phrase, QString* foundIn);

}  // namespace wm::site
