#include "site/DictionaryWarmUp.h"

#include "site/DictionaryLibrary.h"
#include "site/DictionaryPages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QtDebug>

#include <set>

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

}  // namespace

WarmUpOutcome WarmDictionaryCaches(const QStringList& folders, const QString& cacheFolder, std::stop_token stop)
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
    {
        DictionaryLibrary library(folders, cacheFolder);
        std::set<Dictionary*> indexed, reversed;
        // The steps in the order of the types, each dictionary's once: read
        // as a look-up of the type reads it.
        for (const QString& type : DictionaryTypes()) {
            const TypeDictionaries reads = DictionariesOfType(library, type);
            for (Dictionary* d : {reads.direct, reads.backwards}) {
                if (stop.stop_requested())
                    break;
                if (!d || !indexed.insert(d).second)
                    continue;
                if (d->load() && !d->indexFromCache())
                    outcome.built << d->name() + QStringLiteral(" index");
            }
            Dictionary* backwards = reads.backwards;
            if (stop.stop_requested())
                break;
            if (!backwards || !backwards->loaded() || !reversed.insert(backwards).second)
                continue;
            const Dictionary::Prepared reverse = backwards->prepareReverseCache(stop);
            if (reverse == Dictionary::Prepared::Written)
                outcome.built << backwards->name() + QStringLiteral(" reverse");
        }
        outcome.stopped = stop.stop_requested();
        // The indexes are written in the background: done before the library goes.
        for (Dictionary* d : library.all())
            d->finishCacheWrites();
    }
    returnFreedMemory();
    if (!outcome.built.isEmpty() && !outcome.stopped)
        qInfo("Dictionary caches: built %s in %lld ms", qPrintable(outcome.built.join(QStringLiteral(", "))),
              static_cast<long long>(clock.elapsed()));
    return outcome;
}

DictionaryWarmUp::DictionaryWarmUp(QStringList folders, QString cacheFolder)
    : folders_(std::move(folders)), cacheFolder_(std::move(cacheFolder))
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
    thread_ = std::jthread([folders = folders_, cacheFolder = cacheFolder_](std::stop_token stop) {
        lowestPriority();
        WarmDictionaryCaches(folders, cacheFolder, stop);
    });
}

void DictionaryWarmUp::requestStop()
{
    stopping_ = true;
    thread_.request_stop();
}

}  // namespace wm::site
