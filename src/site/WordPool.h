#pragma once

#include "lexicon/DictionaryLibrary.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace wm::site {

struct PoolWord {
    QString word;
    QString pronunciation;
    QStringList meanings;  // Turkish
    QString definition;    // English, from WordNet when installed
};

// How often a word must have been met in WordNet's counted texts to be
// offered for learning (about 3,500 words).
constexpr int kPoolMinimumCount = 10;

// `count` distinct everyday English words with their Turkish meanings, drawn
// by a generator seeded with `seed` (the same seed gives the same words)
// from the frequent English words (WordFrequency) that are headwords of the
// English–Turkish dictionary. The meanings and the definition are those of
// the part of speech the word is used as most ("book": kitap, not
// kaydetmek). Empty when that dictionary is missing.
std::vector<PoolWord> DrawWords(DictionaryLibrary& library, std::size_t count, std::uint64_t seed, bool withDefinitions);

// At most `count` Turkish meanings of `word` from its articles, verbs or
// else the other parts of speech: its single words, else its phrases.
QStringList LearningMeanings(const std::vector<Dictionary::Hit>& articles, const QString& word, bool verb, int count);

}  // namespace wm::site
