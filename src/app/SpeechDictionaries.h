#pragma once

#include "speech/TextLanguage.h"

namespace wm {

// The installed Hunspell dictionaries of Turkish and English (hunspell-tr,
// hunspell-en-us), as the speech controls' judges of a text's language. Each
// is read at its first question, once a run (the Turkish one takes a few
// tenths of a second); a language without a dictionary has no check.
TextDictionaries InstalledTextDictionaries();

}  // namespace wm
