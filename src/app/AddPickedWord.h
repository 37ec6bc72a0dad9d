#pragma once

#include <QString>

#include <functional>

namespace wm {

// Adds a word picked from a copied text to My words, with that text as its
// sentence, through the built-in site's "Add to my words" (the word is
// looked up in the user's language pair, en-tr when that pair has no
// dictionary of the site's). The look-up runs off the user-interface
// thread; `told` gets whether the word was added and the site's message for
// the user, later, on the thread that made the site.
using PickedWordTold = std::function<void(bool added, const QString& message)>;
void AddPickedWord(const QString& word, const QString& sentence, PickedWordTold told);

}  // namespace wm
