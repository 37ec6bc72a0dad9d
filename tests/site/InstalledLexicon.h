#pragma once

// The dictionaries and base forms installed on the machine, read once for
// the whole test program (the word lists take seconds to read).
#include "lexicon/DictionaryLibrary.h"
#include "lexicon/morph/Morphology.h"

#include <QStringList>

namespace wmtest {

inline wm::site::DictionaryLibrary& Installed()
{
    static wm::site::DictionaryLibrary library(QStringList{QStringLiteral("/usr/share/dictd")});
    return library;
}

inline wm::site::Morphology& SharedMorphology()
{
    static wm::site::Morphology morphology;
    return morphology;
}

}  // namespace wmtest
