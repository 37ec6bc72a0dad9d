#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace wm::site {

// One dictionary article split into what a page shows.
struct SenseGroup {
    QString label;       // part of speech or grammar note; may be empty
    QStringList senses;  // text may hold {linked words}
};

struct Entry {
    QString headword;
    QString pronunciation;  // without the slashes; may be empty
    QString grammar;        // e.g. "masc, n, sg"; may be empty
    std::vector<SenseGroup> groups;
    QStringList related;  // words named in {braces}, in order, no repeats
    QStringList notes;
    // A dictionary of the user's: the article in the article markup (see
    // own/OwnArticle.h), shown as it is; the senses then hold its plain
    // translations or lines, for look-ups and glosses.
    QString markup;
};

// WordNet's and FreeDict's articles, and those of the Collaborative
// International Dictionary of English (GCIDE), with its own markup:
// "Word \Word\ (pron), pos. [forms and etymology]", numbered senses,
// quotations, source tags and letter codes such as "[=e]". Own: a
// dictionary of the user's in its converted form (headword, line feed,
// article markup).
enum class EntryStyle { WordNet, FreeDict, Gcide, Own };

Entry ParseEntry(const QString& text, EntryStyle style);

// The translations an article offers, plain words and short phrases, in
// order and without repeats (at most `limit`).
QStringList TranslationTerms(const Entry& entry, int limit = 24);

// The part of a sense that translates its headword: the sense up to the end
// of its first sentence, where examples and phrases begin ("süt. milk fever
// loğusa ..." → "süt."). A full stop inside brackets ("(k. dili)") ends
// nothing.
QString TranslationPart(const QString& sense);

}  // namespace wm::site
