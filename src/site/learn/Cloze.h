#pragma once

#include <QString>

namespace wm::site {

// The sentence a card shows on its front: `sentence` with every form of the
// word in it blanked out ("She ____ home." for "went" or its base "go"):
// each word of the sentence that is the word or its base form, or starts
// with either (kitaplar, kitapları for kitap), or shares all but the last
// letter of a base of four letters or more (kitabı for kitap, where Turkish
// softens the last consonant). Letters are compared without case. Each
// blank is as wide as the word it hides, at least four underscores. The
// sentence is plain text; nothing is blanked when no word matches.
QString ClozeSentence(const QString& sentence, const QString& word, const QString& base);

// Whether ClozeSentence blanks anything in `sentence`.
bool ClozeFinds(const QString& sentence, const QString& word, const QString& base);

}  // namespace wm::site
