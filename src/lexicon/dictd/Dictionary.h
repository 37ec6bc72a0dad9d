#pragma once

#include "lexicon/dictd/DictData.h"
#include "lexicon/dictd/DictIndex.h"
#include "lexicon/dictd/Entry.h"
#include "lexicon/dictd/ReverseTable.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

namespace wm::site {

// One installed dictionary: its index and text files and its two languages
// (three-letter codes, "eng" for both sides of WordNet). Nothing is read
// until the first look-up; loading is thread-safe.
//
// With a cache folder, the sorted index and the reverse table are kept there
// once built (see CacheFile) and mapped from there by later loads while the
// dictionary's files stay as they were. A cache that cannot be written or
// read only means building in memory, as without one; the answers are the
// same either way.
class Dictionary {
public:
    Dictionary(QString name, QString indexPath, QString dataPath, QString from, QString to, QString cacheFolder = {});
    ~Dictionary();

    // A dictionary kept in another form (a StarDict or DSL dictionary of the
    // user's): `prepare` makes its index and text files, in the converted
    // form EntryStyle::Own reads, before they are first read, and returns
    // why it could not or "". `sources` are the files it is made from. Set
    // before the first look-up.
    void setConverted(std::function<QString()> prepare, QStringList sources);

    const QString& name() const { return name_; }
    const QString& from() const { return from_; }
    const QString& to() const { return to_; }
    EntryStyle style() const { return style_; }

    // Reads the index (once); false when the files are missing or unreadable.
    bool load();
    bool loaded() const;
    // Whether a look-up would find everything it reads made: the index
    // (read or found unreadable) and, `withReverse`, the reverse table.
    // Safe from any thread; false means a look-up may take long.
    bool ready(bool withReverse = false) const;
    // Reads or builds the reverse table now (once), as reverseLookup would.
    void loadReverseTable();
    // Why the dictionary cannot be read, or "" when nothing is known to be
    // wrong: set by a load that found the files damaged, and by a read of an
    // article that failed.
    QString damage() const;

    struct Hit {
        std::uint32_t index;
        Entry entry;
    };
    // Articles for `word`: exact headword first; when there is none, the
    // headwords that equal it without regard to case.
    std::vector<Hit> lookup(const QString& word);
    std::vector<QString> nearest(const QString& word, std::size_t count);

    // The article text of index entry `i`, or nothing when unreadable.
    std::optional<QString> articleText(std::uint32_t i);
    std::optional<Entry> article(std::uint32_t i);

    // Articles whose translations include `term` (reading this dictionary
    // backwards, target language to source language). The reverse table is
    // built on first use, from every article once.
    std::vector<Hit> reverseLookup(const QString& term);

    // Whether lookup or reverseLookup would find anything for the word,
    // without reading an article (a damaged article still counts).
    bool hasHeadword(const QString& word);
    bool hasReverse(const QString& term);

    // The dictionary's own files: its index and its text.
    QStringList sourcePaths() const { return sources_.isEmpty() ? QStringList{indexPath_, dataPath_} : sources_; }

    const DictIndex* index() const { return index_.get(); }
    std::size_t memoryBytes() const;
    // Whether the index and the reverse table are held by files in the cache
    // folder (read from there, or built and written there).
    bool indexFromCache() const { return index_ && index_->fromCache(); }
    bool reverseFromCache() const { return reverse_ && reverse_->fromCache(); }
    // Whether they were built here rather than read as an earlier load left them.
    bool indexBuilt() const { return indexBuilt_; }
    bool reverseBuilt() const { return reverseBuilt_; }
    // The cache files of this dictionary (whether they exist or not).
    QString indexCachePath() const;
    QString reverseCachePath() const;

    // Ahead of need: makes the reverse table's cache file fresh, building the
    // table as reverseLookup would and writing it in this thread when the
    // file is missing or stale. The table is not kept. `stop` is checked
    // while the articles are read; once asked, nothing is written.
    enum class Prepared { Fresh, Written, Failed, Stopped };
    Prepared prepareReverseCache(const std::stop_token& stop = {});

private:
    void loadIndex();
    // The index entries lookup and reverseLookup read the articles of.
    std::vector<std::uint32_t> headwordEntries(const QString& word);
    std::vector<std::uint32_t> reverseEntries(const QString& term);
    // The reverse table from every article, or nullptr when stopped.
    std::unique_ptr<ReverseTable> buildReverse(const std::stop_token& stop);
    QByteArray reverseIdentity() const;
    // The reverse table held by its cache file, or nullptr.
    std::unique_ptr<ReverseTable> openReverseCache(const QByteArray& identity) const;
    // Writes a table just built to its cache file; false when it is not kept.
    bool writeReverseCache(const ReverseTable& table, const QByteArray& identity) const;
    void loadReverse();

    QString name_, indexPath_, dataPath_, from_, to_, cacheFolder_;
    EntryStyle style_;
    std::function<QString()> prepare_;
    QStringList sources_;
    std::once_flag loadOnce_;
    std::atomic<bool> indexTried_{false};
    std::atomic<bool> reverseTried_{false};
    std::unique_ptr<DictIndex> index_;
    bool indexBuilt_ = false;
    std::unique_ptr<DictData> data_;
    QString loadDamage_;
    std::atomic<bool> unreadable_{false};
    std::once_flag reverseOnce_;
    std::unique_ptr<ReverseTable> reverse_;
    bool reverseBuilt_ = false;
};

}  // namespace wm::site
