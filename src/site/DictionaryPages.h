#pragma once

#include "lexicon/DictionaryLibrary.h"
#include "site/Html.h"
#include "site/Query.h"

namespace wm::site {

class Morphology;
class MyWords;
class TypeStems;

// What a look-up may use beyond the dictionaries: base forms and spelling
// suggestions, and the list of the user's words that each answered look-up
// is added to. Any may be missing.
struct LookupTools {
    Morphology* morphology = nullptr;
    MyWords* myWords = nullptr;
    // The types' cut-down stem lists (none: the languages' own dictionaries).
    TypeStems* stems = nullptr;
};

// The home site's dictionary types: "en-en", "en-tr", "tr-en", "tr-tr".
const QStringList& DictionaryTypes();

// The dictionaries a look-up of a type reads: the one it looks the word up
// in, and the one it reads backwards (through its reverse table); either may
// be missing. "tr-tr" reads what "tr-en" reads.
struct TypeDictionaries {
    Dictionary* direct = nullptr;
    Dictionary* backwards = nullptr;
    // The pair's other dictionaries switched on, after `direct` in the
    // user's order: each answers in a section of its own.
    std::vector<Dictionary*> more;
};
TypeDictionaries DictionariesOfType(const DictionaryLibrary& library, const QString& dic);

// One look-up in "en-en", "en-tr" or "tr-en", as a result page makes it (base
// forms included) but without adding it to the user's list: the articles as
// HTML whose links lead to "popupdic.aspx", whether anything was found, and
// the base form and short meaning the list would keep.
struct PairLookup {
    QString html;
    bool found = false;
    QString base;
    QString meaning;
};
PairLookup LookUpPair(DictionaryLibrary& library, const QString& word, const QString& dic, const LookupTools& tools);

// The search box: "txtSearch", the radios "enen", "entr", "tren", "trtr" and
// lookup(), which opens "dictionary.aspx?dic=...&word=..." beside the page.
PageReply SearchBoxPage();

// A result: "popupdic.aspx" / "dictionary.aspx" with "dic", "word" (and
// "lng", which changes nothing here). A word that is not an entry itself is
// looked up by its base forms; one without any gets spelling suggestions.
PageReply ResultPage(DictionaryLibrary& library, const Query& query, const LookupTools& tools = {});

// The other language pairs: "bis.fcgi" with "uil", "term", "tl".
PageReply BabylonPage(DictionaryLibrary& library, const Query& query, const LookupTools& tools = {});

}  // namespace wm::site
