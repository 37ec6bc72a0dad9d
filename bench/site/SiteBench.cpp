// Dictionary look-up latency per installed dictionary (cold: the first
// look-up, index read included; warm: later look-ups), the memory the
// loaded indexes take, base forms of inflected words (goal: under 200 us
// warm) and recording a look-up in the user's list. Prints figures; asserts nothing.
//
// First look-ups in a fresh process (goal: 30 ms), each in its own child
// process: without a cache folder, with an empty one (the tables are built;
// the answer comes before they are written, in the background) and with the
// cache that run left (mapped). Wall time and the process's processor time,
// which a busy machine disturbs less.
//
//   wordmere-bench-site [--benchmark_filter=...]
//   wordmere-bench-site --first-look-up N CACHE_FOLDER|-   (one child run)
#include "lexicon/DictionaryLibrary.h"
#include "lexicon/morph/Morphology.h"
#include "site/SiteRouter.h"
#include "site/learn/MyWords.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

using namespace wm::site;

namespace {

const QStringList kFolders{QStringLiteral("/usr/share/dictd")};

struct Probe {
    const char* from;
    const char* to;
    const char* word;
};
const Probe kProbes[] = {
    {"eng", "eng", "peace"}, {"eng", "tur", "peace"}, {"tur", "eng", "ev"}, {"deu", "fra", "Haus"}, {"eng", "deu", "house"},
};

// Cold: a fresh library each time, so the index is read and sorted again.
void BM_ColdLookup(benchmark::State& state)
{
    const Probe& p = kProbes[state.range(0)];
    for (auto _ : state) {
        DictionaryLibrary library(kFolders);
        Dictionary* d = library.find(QString::fromLatin1(p.from), QString::fromLatin1(p.to));
        if (!d) {
            state.SkipWithError("dictionary not installed");
            return;
        }
        benchmark::DoNotOptimize(d->lookup(QString::fromLatin1(p.word)));
    }
    state.SetLabel(std::string(p.from) + "-" + p.to + " " + p.word);
}

void BM_WarmLookup(benchmark::State& state)
{
    const Probe& p = kProbes[state.range(0)];
    static DictionaryLibrary library(kFolders);
    Dictionary* d = library.find(QString::fromLatin1(p.from), QString::fromLatin1(p.to));
    if (!d || !d->load()) {
        state.SkipWithError("dictionary not installed");
        return;
    }
    const QString word = QString::fromLatin1(p.word);
    for (auto _ : state)
        benchmark::DoNotOptimize(d->lookup(word));
    state.SetLabel(std::string(p.from) + "-" + p.to + " " + p.word);
}

// Index only: exact then case-free match, no article read.
void BM_WarmIndexOnly(benchmark::State& state)
{
    const Probe& p = kProbes[state.range(0)];
    static DictionaryLibrary library(kFolders);
    Dictionary* d = library.find(QString::fromLatin1(p.from), QString::fromLatin1(p.to));
    if (!d || !d->load()) {
        state.SkipWithError("dictionary not installed");
        return;
    }
    const std::string word = p.word;
    for (auto _ : state)
        benchmark::DoNotOptimize(d->index()->exact(word));
    state.SetLabel(std::string(p.from) + "-" + p.to + " " + p.word);
}

void BM_ReversedTurkishEnglish(benchmark::State& state)
{
    static DictionaryLibrary library(kFolders);
    Dictionary* d = library.find(QStringLiteral("eng"), QStringLiteral("tur"));
    if (!d) {
        state.SkipWithError("dictionary not installed");
        return;
    }
    d->reverseLookup(QStringLiteral("barış"));  // builds the reverse table (reported above)
    for (auto _ : state)
        benchmark::DoNotOptimize(d->reverseLookup(QStringLiteral("barış")));
}

void BM_ResultPage(benchmark::State& state)
{
    static SiteRouter router(std::make_shared<DictionaryLibrary>(kFolders));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            router.serveHttpTarget(QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=peace")));
}

// Base forms of an inflected word (warm: the morphology files already read),
// and the whole result page that shows them.
void BM_MorphologyBaseForms(benchmark::State& state)
{
    static Morphology morphology;
    const char* words[] = {"went", "running", "mice", "kitaplar", "evlerimizden"};
    const char* languages[] = {"eng", "eng", "eng", "tur", "tur"};
    const QString word = QString::fromUtf8(words[state.range(0)]);
    const QString language = QString::fromLatin1(languages[state.range(0)]);
    if (morphology.baseForms(word, language).empty()) {
        state.SkipWithError("morphology files not installed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(morphology.baseForms(word, language));
    state.SetLabel(std::string(languages[state.range(0)]) + " " + words[state.range(0)]);
}

void BM_InflectedResultPage(benchmark::State& state)
{
    static SiteRouter router(std::make_shared<DictionaryLibrary>(kFolders));
    const char* targets[] = {"/en/dictionary/popupdic.aspx?dic=en-en&lng=1&word=went",
                             "/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=mice",
                             "/en/dictionary/popupdic.aspx?dic=tr-en&lng=1&word=kitaplar"};
    const QString target = QString::fromLatin1(targets[state.range(0)]);
    router.serveHttpTarget(target);
    for (auto _ : state)
        benchmark::DoNotOptimize(router.serveHttpTarget(target));
    state.SetLabel(targets[state.range(0)] + 33);
}

// One look-up counted in the user's list (an existing word: an update).
void BM_RecordLookup(benchmark::State& state)
{
    QTemporaryDir folder;
    MyWords myWords(MyWords::PathIn(folder.path()));
    if (!myWords.open()) {
        state.SkipWithError("no SQLite driver");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(myWords.record(QStringLiteral("went"), QStringLiteral("en-en"), QStringLiteral("go"),
                                                QStringLiteral("move away from a place")));
}

// A result page with recording on.
void BM_ResultPageRecorded(benchmark::State& state)
{
    QTemporaryDir folder;
    SiteRouter router(std::make_shared<DictionaryLibrary>(kFolders));
    router.setMyWords(std::make_shared<MyWords>(MyWords::PathIn(folder.path())));
    const QString target = QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=peace");
    router.serveHttpTarget(target);
    for (auto _ : state)
        benchmark::DoNotOptimize(router.serveHttpTarget(target));
}

BENCHMARK(BM_ColdLookup)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WarmLookup)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WarmIndexOnly)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReversedTurkishEnglish)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResultPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MorphologyBaseForms)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InflectedResultPage)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResultPageRecorded)->Unit(benchmark::kMicrosecond);

// Every installed index: time to be ready and memory held.
void ReportIndexes()
{
    DictionaryLibrary library(kFolders);
    std::size_t total = 0;
    std::printf("%-28s %10s %12s\n", "dictionary", "load ms", "index KiB");
    for (Dictionary* d : library.all()) {
        QElapsedTimer timer;
        timer.start();
        d->load();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        total += d->memoryBytes();
        std::printf("%-28s %10.1f %12zu\n", qPrintable(d->name()), ms, d->memoryBytes() / 1024);
    }
    Dictionary* et = library.find(QStringLiteral("eng"), QStringLiteral("tur"));
    if (et) {
        QElapsedTimer timer;
        timer.start();
        et->reverseLookup(QStringLiteral("barış"));
        std::printf("%-28s %10.1f %12zu  (eng-tur read backwards, built on first tr-en miss)\n", "reverse eng-tur",
                    static_cast<double>(timer.nsecsElapsed()) / 1e6, et->memoryBytes() / 1024);
        total = 0;
        for (Dictionary* d : library.all())
            total += d->memoryBytes();
    }
    std::printf("all loaded indexes: %zu KiB\n\n", total / 1024);
}

struct FirstLookUp {
    const char* label;
    const char* from;
    const char* to;
    const char* word;
    bool reverse;  // read the dictionary backwards (tr-en through eng-tur)
};
const FirstLookUp kFirstLookUps[] = {
    {"eng-deu house", "eng", "deu", "house", false},
    {"eng-deu House (case-free)", "eng", "deu", "House", false},
    {"tr-en reverse table, barış", "eng", "tur", "barış", true},
};

// Processor time this process has used so far, in milliseconds.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The child: one first look-up, timed from an empty library to the answer;
// prints "wall-ms cpu-ms hits". Cache files still being written are waited
// for after.
int runFirstLookUp(int which, const char* cacheFolder)
{
    const FirstLookUp& p = kFirstLookUps[which];
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = processCpuMs();
    DictionaryLibrary library(kFolders,
                              std::strcmp(cacheFolder, "-") == 0 ? QString() : QString::fromLocal8Bit(cacheFolder));
    Dictionary* d = library.find(QString::fromLatin1(p.from), QString::fromLatin1(p.to));
    if (!d)
        return 1;
    const QString word = QString::fromUtf8(p.word);
    const std::size_t hits = p.reverse ? d->reverseLookup(word).size() : d->lookup(word).size();
    std::printf("%.2f %.2f %zu\n", static_cast<double>(timer.nsecsElapsed()) / 1e6, processCpuMs() - cpuStart, hits);
    return 0;
}

struct ChildFigures {
    double wallMs;
    double cpuMs;
    int hits;
};

// One child run; nothing when it failed.
std::optional<ChildFigures> firstLookUpChild(const char* self, int which, const QString& cacheFolder)
{
    QProcess child;
    child.start(QString::fromLocal8Bit(self),
                {QStringLiteral("--first-look-up"), QString::number(which), cacheFolder.isEmpty() ? "-" : cacheFolder});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 3)
        return std::nullopt;
    return ChildFigures{fields[0].toDouble(), fields[1].toDouble(), fields[2].toInt()};
}

void reportFirstLookUps(const char* self)
{
    constexpr int kRuns = 7;
    std::printf("first look-up in a fresh process, median of %d runs: wall ms / processor ms (hits)\n", kRuns);
    std::printf("%-28s %20s %20s %20s\n", "", "no cache", "cold (builds)", "warm (mapped)");
    for (int which = 0; which < int(std::size(kFirstLookUps)); ++which) {
        std::vector<ChildFigures> runs[3];
        for (int run = 0; run < kRuns; ++run) {
            QTemporaryDir cache;
            const QString folder = cache.filePath(QStringLiteral("wordmere"));
            const auto a = firstLookUpChild(self, which, {});
            const auto b = firstLookUpChild(self, which, folder);
            const auto c = firstLookUpChild(self, which, folder);
            if (!a || !b || !c)
                break;
            runs[0].push_back(*a);
            runs[1].push_back(*b);
            runs[2].push_back(*c);
        }
        if (runs[0].size() != kRuns) {
            std::printf("%-28s (dictionary not installed)\n", kFirstLookUps[which].label);
            continue;
        }
        std::printf("%-28s", kFirstLookUps[which].label);
        for (auto& r : runs) {
            std::vector<double> wall, cpu;
            for (const ChildFigures& f : r) {
                wall.push_back(f.wallMs);
                cpu.push_back(f.cpuMs);
            }
            std::sort(wall.begin(), wall.end());
            std::sort(cpu.begin(), cpu.end());
            std::printf(" %8.1f / %5.1f (%d)", wall[kRuns / 2], cpu[kRuns / 2], r.back().hits);
        }
        std::printf("\n");
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--first-look-up") == 0)
        return runFirstLookUp(std::clamp(std::atoi(argv[2]), 0, int(std::size(kFirstLookUps)) - 1), argv[3]);
    reportFirstLookUps(argv[0]);
    ReportIndexes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
