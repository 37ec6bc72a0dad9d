#pragma once

#include "site/DictionaryLibrary.h"
#include "site/Html.h"
#include "site/Query.h"

namespace wm::site {

// The search box: "txtSearch", the radios "enen", "entr", "tren", "trtr" and
// lookup(), which opens "dictionary.aspx?dic=...&word=..." beside the page.
PageReply SearchBoxPage();

// A result: "popupdic.aspx" / "dictionary.aspx" with "dic", "word" (and
// "lng", which changes nothing here).
PageReply ResultPage(DictionaryLibrary& library, const Query& query);

// The other language pairs: "bis.fcgi" with "uil", "term", "tl".
PageReply BabylonPage(DictionaryLibrary& library, const Query& query);

}  // namespace wm::site
