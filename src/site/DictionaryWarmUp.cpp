#include "site/DictionaryWarmUp.h"

#include "lexicon/DictionaryLibrary.h"
#include "site/DictionaryPages.h"
#include "site/TypeStems.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QtDebug>

#include <algorithm>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace wm::site {

namespace {

// Whether files can be made in `folder` (made when missing).
bool writable(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-test-XXXXXX")));
    return probe.open();
}

// The thread yields to any other work of the machine.
void lowestPriority()
{
#if defined(__linux__)
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
#endif
}

// The heap the warm-up used and freed goes back to the system at once,
// rather than stay with the program as free space it may never use.
void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// A thread's own heap (glibc gives each thread an arena) is handed back only
// when a free leaves more than the trim threshold unused at its top, and
// glibc raises that threshold to twice the largest mapped block freed so far
// (a cache file's bytes, say): the thread's whole peak then stays in memory,
// where malloc_trim does not reach. Fixed at glibc's starting value,
// the warm-up's heap goes back as it is freed. The setting is the process's:
// the rest of the program keeps its tops as small.
void keepHeapsTrimmed()
{
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace

WarmUpOutcome WarmDictionaryCaches(const QStringList& folders, const QString& cacheFolder, const std::stop_token& stop,
                                   const QStringList& hunspellFolders)
{
    WarmUpOutcome outcome;
    if (stop.stop_requested()) {
        outcome.stopped = true;
        return outcome;
    }
    if (cacheFolder.isEmpty())
        return outcome;
    if (!writable(cacheFolder)) {
        outcome.unwritable = true;
        qInfo("Dictionary caches: %s cannot be written; each dictionary builds its tables at its first look-up",
              qPrintable(QDir::toNativeSeparators(cacheFolder)));
        return outcome;
    }
    QElapsedTimer clock;
    clock.start();
    // Each dictionary the types read, once, in the order of the types; and
    // whether one of them reads it backwards.
    struct Step {
        QString from, to;
        bool backwards = false;
    };
    std::vector<Step> steps;
    {
        const DictionaryLibrary names(folders);
        const auto add = [&steps](const Dictionary* d, bool backwards) {
            if (!d)
                return;
            auto same = std::find_if(steps.begin(), steps.end(),
                                     [d](const Step& s) { return s.from == d->from() && s.to == d->to(); });
            if (same == steps.end())
                steps.push_back({d->from(), d->to(), backwards});
            else
                same->backwards = same->backwards || backwards;
        };
        for (const QString& type : DictionaryTypes()) {
            const TypeDictionaries reads = DictionariesOfType(names, type);
            add(reads.direct, false);
            add(reads.backwards, true);
        }
    }
    for (const Step& step : steps) {
        if (stop.stop_requested())
            break;
        // A library for each dictionary: what one step built is gone before
        // the next begins.
        DictionaryLibrary library(folders, cacheFolder);
        Dictionary* d = library.find(step.from, step.to);
        if (!d || !d->load())
            continue;
        if (d->indexBuilt())
            outcome.built << d->name() + QStringLiteral(" index");
        if (step.backwards && !stop.stop_requested() && d->prepareReverseCache(stop) == Dictionary::Prepared::Written)
            outcome.built << d->name() + QStringLiteral(" reverse");
    }
    if (!hunspellFolders.isEmpty() && !stop.stop_requested()) {
        // The tables just built are mapped, not built again.
        DictionaryLibrary library(folders, cacheFolder);
        for (const QString& type : DictionaryTypes()) {
            if (stop.stop_requested())
                break;
            const auto full = HunspellDictionary::ForLanguage(TypeSourceLanguage(type), hunspellFolders);
            if (full && PrepareTypeStems(library, type, *full, stop) == StemsPrepared::Written)
                outcome.built << type + QStringLiteral(" stems");
        }
    }
    outcome.stopped = stop.stop_requested();
    returnFreedMemory();
    if (!outcome.built.isEmpty() && !outcome.stopped)
        qInfo("Dictionary caches: built %s in %lld ms", qPrintable(outcome.built.join(QStringLiteral(", "))),
              static_cast<long long>(clock.elapsed()));
    return outcome;
}

DictionaryWarmUp::DictionaryWarmUp(QStringList folders, QString cacheFolder, QStringList hunspellFolders)
    : folders_(std::move(folders)), cacheFolder_(std::move(cacheFolder)), hunspellFolders_(std::move(hunspellFolders))
{}

DictionaryWarmUp::~DictionaryWarmUp()
{
    requestStop();
    if (thread_.joinable())
        thread_.join();
}

void DictionaryWarmUp::start()
{
    if (started_ || stopping_)
        return;
    started_ = true;
    thread_ = std::jthread([folders = folders_, cacheFolder = cacheFolder_, hunspellFolders = hunspellFolders_,
                            afterwards = afterwards_](const std::stop_token& stop) {
        lowestPriority();
        keepHeapsTrimmed();
        WarmDictionaryCaches(folders, cacheFolder, stop, hunspellFolders);
        if (afterwards && !stop.stop_requested())
            afterwards();
    });
}

void DictionaryWarmUp::requestStop()
{
    stopping_ = true;
    thread_.request_stop();
}

}  // namespace wm::site
