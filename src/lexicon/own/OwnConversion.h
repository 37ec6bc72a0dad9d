#pragma once

#include "lexicon/own/OwnArticle.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stop_token>

namespace wm::lexicon {

// A dictionary of the user's (StarDict, DSL) is read once and kept in the
// cache folder in the dictd form the program reads fast: an index
// ("headword TAB offset TAB size", one line for each headword of each
// article) and a plain text file whose articles are the first headword, a
// line feed and the article markup. The files are named after the source's
// path and made again when the source files change (path, size, time or
// file number), like the dictd readers' own cache files.
struct ConvertedFiles {
    QString index;
    QString data;
};
ConvertedFiles ConvertedPaths(const QString& cacheFolder, const QStringList& sources);

// Reads a whole dictionary, handing on each article; returns "" when it read
// to the end, else why not.
using ArticleReader = std::function<QString(const std::function<void(OwnArticle&&)>& sink, const std::stop_token& stop)>;

// Makes the converted files fresh: "" when they are (already, or now), else
// why not, and nothing is left behind.
QString EnsureConverted(const QString& cacheFolder, const QStringList& sources, const ArticleReader& read,
                        const std::stop_token& stop = {});

// Whether the converted files are there and as fresh as their sources.
bool ConvertedFresh(const QString& cacheFolder, const QStringList& sources);

// The article text as the converted text file holds it.
QByteArray ConvertedArticle(const OwnArticle& article);

}  // namespace wm::lexicon
