#pragma once

#include "lexicon/own/OwnArticle.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stop_token>

namespace wm::lexicon {

// A StarDict dictionary (versions 2.4.2 and 3.0.0) as its ".ifo" file
// describes it, with the files that make it up.
struct StarDictInfo {
    OwnDictionaryInfo info;
    QString version;
    std::uint64_t wordCount = 0;
    std::uint64_t idxFileSize = 0;
    std::uint64_t synWordCount = 0;
    int offsetBits = 32;
    QByteArray sameTypeSequence;
    QString ifoPath, idxPath, synPath, dictPath;  // synPath empty when there is none
    bool idxCompressed = false;
};

// The ".ifo" file at `ifoPath` and the names of its companions (".idx" or
// ".idx.gz", ".syn", ".dict" or ".dict.dz"), or nothing, with why in `error`.
std::optional<StarDictInfo> ReadStarDictInfo(const QString& ifoPath, QString* error);
// The same from the ".ifo" file's bytes (companion paths left empty).
std::optional<StarDictInfo> ParseStarDictInfo(const QByteArray& ifo, QString* error);

using ArticleSink = std::function<void(OwnArticle&&)>;

// Reads the whole dictionary, handing each article to `sink` in the order of
// its index: the index word with the ".syn" words that lead to it as
// headwords, the text of its entry types turned into the article markup.
// Returns "" when it read to the end, else why it could not, naming the file
// ("the .idx file ends inside an entry"); articles already handed on are
// then to be dropped. Types this program does not show (pictures, sounds,
// resources) are left out, each named once in `notes`. Stops early with
// "stopped" when asked.
QString ReadStarDict(const StarDictInfo& dictionary, const ArticleSink& sink, const std::stop_token& stop = {},
                     QStringList* notes = nullptr);

// The same over files held in memory (for checks and fuzzing): `syn` may be
// empty; `dict` is the uncompressed text.
QString ReadStarDictBytes(const StarDictInfo& dictionary, const QByteArray& idx, const QByteArray& syn,
                          const QByteArray& dict, const ArticleSink& sink, QStringList* notes = nullptr);

// One entry's data (its fields in the order stored) as article markup.
QString StarDictArticleMarkup(QByteArrayView data, const QByteArray& sameTypeSequence, QStringList* notes = nullptr);

}  // namespace wm::lexicon
