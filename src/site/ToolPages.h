#pragma once

#include "lexicon/DictionaryLibrary.h"
#include "site/Html.h"
#include "site/Query.h"

#include <QDate>

namespace wm::site {

class Morphology;
class MyWords;

// The translator: "txtsource", "txtresult", the language lists "lngsource"
// and "lngtarget" and the button "btnTranslate", which asks "gloss.aspx".
PageReply TranslatorPage();
// A word-by-word gloss as JSON {"gloss": "..."}: "from", "to", "text".
// A word without an entry is glossed by its base form when `morphology` finds one.
// Slow the first time a language pair is used (its tables are made then):
// the router makes it on a worker thread.
PageReply GlossReply(DictionaryLibrary& library, const Query& query, Morphology* morphology = nullptr);
// The same JSON around a text of the caller's ("busy", say).
PageReply GlossReplyText(const QString& text);
// The gloss text itself (also used by tests).
QString WordByWordGloss(DictionaryLibrary& library, const QString& text, const QString& from, const QString& to,
                        Morphology* morphology = nullptr);

// The day's words, chosen from `day`: from the user's own words when there
// are enough of them, else from the dictionary.
PageReply WordsOfTheDayPage(DictionaryLibrary& library, const Query& query, const QDate& day, MyWords* myWords = nullptr);
// The multiple-choice word game with its high-score table, on the user's own
// words when there are enough of them.
PageReply WordGamePage(DictionaryLibrary& library, MyWords* myWords = nullptr);

}  // namespace wm::site
