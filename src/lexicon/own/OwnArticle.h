#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace wm::lexicon {

// A dictionary the user brought (StarDict, DSL), as its reader finds it.
struct OwnDictionaryInfo {
    QString name;                       // "bookname", "#NAME"
    QString indexLanguage;              // as the file states it ("English", "en", "Turkish"); '' when it does not
    QString contentsLanguage;           // likewise
    std::uint64_t declaredEntries = 0;  // what the headers say; 0 when they say nothing
};

// One article of such a dictionary: every headword it is found under, and
// its text in the article markup, a small safe subset of HTML that the
// result page shows as it is:
//   - text is HTML-escaped (&amp; &lt; &gt; &quot;);
//   - the only elements are <b> <i> <u> <sub> <sup> <br>,
//     <div class="m1"> ... <div class="m9"> (indented paragraphs),
//     <span class="K"> with K one of trn (translation), ex (example),
//     com (comment), c (coloured), p (label, e.g. "n."), t (phonetics),
//     and <a class="ref" data-word="W"> (a link to the article of W);
//   - no other attribute, element or entity is ever written.
// Readers write it; the page checks it again before showing it.
struct OwnArticle {
    QStringList headwords;
    QString markup;
};

}  // namespace wm::lexicon
