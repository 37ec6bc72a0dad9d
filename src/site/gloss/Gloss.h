#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace wm::site {

class DictionaryLibrary;
class Morphology;
class WordFrequency;

// A gloss: each word or set phrase of a text replaced by its most likely
// meaning in the other language, in the text's order. Not a translation:
// the order of words and the endings stay the text's own.
//
// For each place in the text, the longest phrase first (the table of small
// words, then a dictionary headword of several words), then the word: the
// small words from FunctionWords, else the dictionary, through the word's
// base form when the word itself has no entry ("went" -> go, "oynuyor" ->
// oynamak). Of a word's translations, the one whose own translations give
// the word back wins, the more so the earlier they give it; shorter and
// (in English) more frequent words break ties. Cross-references ("bak.",
// "see") and descriptions with brackets are never offered. A word with no
// entry stays as it is, in [brackets].
//
// Reads the library and the morphology only: safe on any thread.
struct GlossPiece {
    enum class Kind {
        Text,      // spaces, punctuation and numbers, as written
        Function,  // from the table of small words
        Phrase,    // a dictionary headword of several words
        Word,      // a dictionary word, perhaps through its base form
        Unknown,   // no entry: shown in [brackets]
    };
    Kind kind = Kind::Text;
    QString source;      // as written in the text
    QString gloss;       // what is shown for it; "" for a word the other language leaves out
    QString base;        // the base form looked up, when not the word itself
    QStringList others;  // the other translations considered, best first
};

std::vector<GlossPiece> GlossPieces(const DictionaryLibrary& library, const QString& text, const QString& from,
                                    const QString& to, Morphology* morphology, const WordFrequency& frequency);

// The gloss as one line of text (the pieces' glosses, unknown words in brackets).
QString GlossLine(const std::vector<GlossPiece>& pieces);

}  // namespace wm::site
