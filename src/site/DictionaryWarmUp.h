#pragma once

#include "lexicon/morph/HunspellDictionary.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stop_token>
#include <thread>

namespace wm::site {

// What a warm-up did: the cache files it built ("wn index",
// "freedict-eng-tur reverse", "tr-en stems"...), and whether it stopped
// early or found the cache folder unwritable.
struct WarmUpOutcome {
    QStringList built;
    bool stopped = false;
    bool unwritable = false;
};

// Builds ahead of need the cache files that the first look-up of each of the
// home site's dictionary types would build: the indexes of the dictionaries
// the type reads and the reverse tables of those it reads backwards (see
// DictionariesOfType). Files already there and fresh cost only their check.
// It reads each dictionary through a library of its own, gone before the next
// one, so nothing it built stays in memory: a later look-up maps the files.
//
// `stop` is checked between steps and while a reverse table is read; once
// asked, nothing more is built or written. A cache folder that cannot be
// written is left at that (one line in the log); missing or damaged
// dictionaries are skipped, their pages say what is wrong.
//
// With `hunspellFolders`, it then makes each type's cut-down Hunspell word
// list (see TypeStems) from the dictionaries found there.
WarmUpOutcome WarmDictionaryCaches(const QStringList& folders, const QString& cacheFolder, const std::stop_token& stop = {},
                                   const QStringList& hunspellFolders = {});

// WarmDictionaryCaches on a thread of its own, at the lowest priority. It
// runs at most once; destroying the object asks it to stop and waits for it.
// Started, it has the C library hand freed heap back to the system from then
// on (for the whole process), so that its tables leave nothing behind.
class DictionaryWarmUp {
public:
    DictionaryWarmUp(QStringList folders, QString cacheFolder,
                     QStringList hunspellFolders = HunspellDictionary::DefaultFolders());
    ~DictionaryWarmUp();
    DictionaryWarmUp(const DictionaryWarmUp&) = delete;
    DictionaryWarmUp& operator=(const DictionaryWarmUp&) = delete;

    // What the thread does once the tables are made, unless asked to stop
    // by then (set before start()).
    void setAfterwards(std::function<void()> afterwards) { afterwards_ = std::move(afterwards); }
    // Starts the thread: the first time only, and not once asked to stop.
    void start();
    // Asks the thread to stop soon, without waiting.
    void requestStop();
    bool started() const { return started_; }

private:
    QStringList folders_;
    QString cacheFolder_;
    QStringList hunspellFolders_;
    std::function<void()> afterwards_;
    bool started_ = false;
    bool stopping_ = false;
    std::jthread thread_;
};

}  // namespace wm::site
