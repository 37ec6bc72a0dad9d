#pragma once

#include <QString>

#include <optional>

namespace wm::site {

// The small words a dictionary explains rather than translates: pronouns,
// articles, auxiliaries, prepositions and postpositions, conjunctions and
// particles, English to Turkish and Turkish to English, with a few set
// phrases ("thank you", "ya da"). A gloss takes them from here before it
// asks a dictionary ("I" is "ben", not the name of a letter).
//
// The gloss of an entry is one of:
// - a word or words ("ben", "and");
// - nothing ("the": Turkish has no article);
// - an ending in parentheses, where the other language says it with an
//   ending on the next or previous word: "of" -> "(-in)", "would" -> "(-erdi)".

// `words`: one word or a phrase, lower case, words separated by one space;
// `from`, `to` three-letter codes. Nothing when the table has no entry.
std::optional<QString> FunctionWordGloss(const QString& words, const QString& from, const QString& to);

// The most words a phrase of the table has.
constexpr int kMaxFunctionPhraseWords = 3;

// Whether a gloss is an ending in parentheses: "(-in)".
bool IsEndingGloss(const QString& gloss);

}  // namespace wm::site
