#pragma once

#include "lexicon/own/OwnArticle.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <stop_token>

namespace wm::lexicon {

// Reads a .dsl or .dsl.dz file (the Lingvo source format; plain, gzip or
// dictzip; UTF-16LE, UTF-16BE or UTF-8 as the byte order mark says, else as
// the bytes look): its headers (#NAME, #INDEX_LANGUAGE, #CONTENTS_LANGUAGE)
// into `info`, then each article to `each`, which returns false to stop.
//
// Every headword variant of an article is one of its headwords: unsorted
// parts ({...}) are left out, optional parts ((...)) give the headword with
// and without them. When a headword is shown otherwise than it is found
// ("{(}to{)} go" is found as "go"), the article starts with the shown forms
// in bold. "@ word" sub-entries are articles of their own, linked from their
// main article. Body tags become the article markup of OwnArticle.h.
//
// Returns '' on success (or when `each` stopped the reading), "stopped" when
// `stop` was requested, else what is wrong and where ("line 1234: ...");
// articles before a fatal fault have been delivered.
QString ReadDsl(const QString& path, OwnDictionaryInfo& info, const std::function<bool(OwnArticle&&)>& each,
                const std::stop_token& stop = {});

// The files a DSL dictionary may have beside it, named after it ("x.dsl" or
// "x.dsl.dz"): "x.ann", its annotation (plain text, '' when there is none or
// it cannot be read), and "x_abrv.dsl" (or ".dsl.dz"), its abbreviations,
// each abbreviation with its plain-text expansion (empty when there is no
// such file; `error`, when given, gets what was wrong with one that is there).
QString ReadDslAnnotation(const QString& dslPath);
// The dictionary's file and those of these beside it that are there: what
// a copy made from the dictionary depends on.
QStringList DslSourceFiles(const QString& dslPath);
QHash<QString, QString> ReadDslAbbreviations(const QString& dslPath, QString* error = nullptr);

}  // namespace wm::lexicon
