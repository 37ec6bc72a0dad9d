#pragma once

#include "site/DictionaryLibrary.h"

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

// `count` distinct everyday English words with their Turkish meanings, drawn
// from the English–Turkish dictionary by a generator seeded with `seed` (the
// same seed gives the same words). Empty when that dictionary is missing.
std::vector<PoolWord> DrawWords(DictionaryLibrary& library, std::size_t count, std::uint64_t seed, bool withDefinitions);

}  // namespace wm::site
