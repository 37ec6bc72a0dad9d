#pragma once

#include "site/Html.h"
#include "site/Query.h"

#include "lexicon/DictionaryLibrary.h"

namespace wm::site {

// "en/dictionary/dictionaries.aspx": every dictionary found, pair by pair in
// the order they answer, with its format, languages, entries and size; links
// that switch one on or off and move it within its pair, a choice of
// languages for one whose files do not name them, and a line for each file
// that could not be read and why. Changes carry the site's action key.
PageReply DictionariesPage(DictionaryLibrary& library, const Query& query, const QString& actionKey);

}  // namespace wm::site
