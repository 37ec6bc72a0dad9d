#pragma once

#include "site/DictionaryLibrary.h"
#include "site/Html.h"
#include "site/Query.h"

#include <QDate>

namespace wm::site {

// The translator: "txtsource", "txtresult", the language lists "lngsource"
// and "lngtarget" and the button "btnTranslate", which asks "gloss.aspx".
PageReply TranslatorPage();
// A word-by-word gloss as JSON {"gloss": "..."}: "from", "to", "text".
PageReply GlossReply(DictionaryLibrary& library, const Query& query);
// The gloss text itself (also used by tests).
QString WordByWordGloss(DictionaryLibrary& library, const QString& text, const QString& from, const QString& to);

// The day's words, chosen from `day`.
PageReply WordsOfTheDayPage(DictionaryLibrary& library, const Query& query, const QDate& day);
PageReply FlashCardsPage(DictionaryLibrary& library);
// The multiple-choice word game with its high-score table.
PageReply WordGamePage(DictionaryLibrary& library);

}  // namespace wm::site
