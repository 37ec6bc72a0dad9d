#pragma once

#include "core/PickChannel.h"

#include <QString>
#include <QStringList>

namespace wm {

// The words of a copied text that the pick menu offers for My words: each
// run of letters (with marks, digits and inner apostrophes or hyphens, as in
// "don't" and "well-known") that holds a letter, without the punctuation
// around it, each once (the first spelling, letter case aside), in the
// text's order, at most kMaxCopiedWords of them. Runs longer than
// kMaxCopiedWordLength are no words to learn and are left out.
inline constexpr int kMaxCopiedWords = PickChannel::kMaxWords;
inline constexpr int kMaxCopiedWordLength = 40;
// Only the start of a long text is read for its words, up to the last space
// before this many characters: the menu offers a dozen words, and a copy of
// megabytes (a whole file) must not hold up the menu.
inline constexpr int kMaxCopiedTextRead = 4000;
QStringList CopiedWords(const QString& text);

// Whether the text is more than one word: the pick menu offers its words
// only then. Counts the repeats that CopiedWords leaves out.
bool HasSeveralWords(const QString& text);

}  // namespace wm
