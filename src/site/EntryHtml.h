#pragma once

#include "lexicon/dictd/Entry.h"

#include <QString>

#include <functional>

namespace wm::site {

// The languages of an article, as `lang` values ("en", "tr"): the headword's
// and the senses'. Empty: the page's own language.
struct EntryLanguages {
    QString headword;
    QString senses;
};

// An article as HTML. `linkFor` turns a related word into the (relative)
// address its link opens; passages in another language than the page's
// carry their `lang`, so that a screen reader speaks them in that voice.
QString EntryHtml(const Entry& entry, const std::function<QString(const QString&)>& linkFor,
                  const EntryLanguages& languages = {});

// A list of words as links, or "" for none.
QString WordLinks(const QStringList& words, const std::function<QString(const QString&)>& linkFor);

}  // namespace wm::site
