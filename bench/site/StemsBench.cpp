// The dictionary types' cut-down Hunspell word lists against the installed
// whole ones: how many words stay, how long each takes to read and how much
// memory it takes, and whether the base forms a result page shows are the
// same for the inflected words of the whole list (every one of them, or
// every Nth with --step N).
#include "lexicon/DictionaryLibrary.h"
#include "lexicon/morph/HunspellDictionary.h"
#include "lexicon/morph/Morphology.h"
#include "site/DictionaryPages.h"
#include "site/TypeStems.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace wm::site;

namespace {

long RssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Milliseconds to read a word list and answer one word, and the memory it added.
std::pair<double, long> Load(const QString& aff, const QString& dic, const QString& word)
{
    const long before = RssKb();
    QElapsedTimer clock;
    clock.start();
    HunspellDictionary d(aff, dic);
    d.stems(word);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    return {ms, RssKb() - before};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int step = 7;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--step")
            step = std::max(1, std::atoi(argv[i + 1]));
    QTemporaryDir cache;
    DictionaryLibrary library(DictionaryLibrary::DefaultFolders(), cache.path());
    Morphology morphology;

    for (const QString& type : DictionaryTypes()) {
        if (!TypeHasStemsList(type) || type == QLatin1String("tr-tr"))
            continue;
        const QString iso3 = TypeSourceLanguage(type);
        HunspellDictionary* full = morphology.hunspell(iso3);
        if (!full) {
            std::printf("%s: no Hunspell dictionary for %s\n", qPrintable(type), qPrintable(iso3));
            continue;
        }
        QElapsedTimer clock;
        clock.start();
        const StemsPrepared prepared = PrepareTypeStems(library, type, *full);
        const double prepareMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        const QString path = TypeStemsPath(library, type, *full);
        if (prepared != StemsPrepared::Written && prepared != StemsPrepared::Fresh) {
            std::printf("%s: no cut-down list made\n", qPrintable(type));
            continue;
        }
        QFile cut(path), whole(full->dicPath());
        cut.open(QIODevice::ReadOnly);
        whole.open(QIODevice::ReadOnly);
        const QByteArray cutWords = cut.readAll(), wholeWords = whole.readAll();
        std::printf("%s (%s): %lld of %lld words kept, %lld of %lld bytes; made in %.0f ms (dictionaries' tables "
                    "included)\n",
                    qPrintable(type), qPrintable(QFileInfo(full->dicPath()).fileName()),
                    static_cast<long long>(cutWords.count('\n') - 1), static_cast<long long>(wholeWords.count('\n') - 1),
                    static_cast<long long>(cutWords.size()), static_cast<long long>(wholeWords.size()), prepareMs);
        for (int round = 0; round < 3; ++round) {
            const auto [cutMs, cutKb] = Load(full->affPath(), path, QStringLiteral("kitaplar"));
            const auto [wholeMs, wholeKb] = Load(full->affPath(), full->dicPath(), QStringLiteral("kitaplar"));
            std::printf("  read and first stems: cut-down %.1f ms (+%ld kB), whole %.1f ms (+%ld kB)\n", cutMs, cutKb,
                        wholeMs, wholeKb);
        }

        // The whole list's words without affix flags are mostly inflected
        // forms: each one's base forms as a page would show them.
        const TypeDictionaries reads = DictionariesOfType(library, type);
        HunspellDictionary cutDictionary(full->affPath(), path);
        const QList<QByteArray> lines = wholeWords.split('\n');
        long compared = 0, differ = 0, withForms = 0;
        for (qsizetype i = 1; i < lines.size(); i += step) {
            const QByteArray word = lines[i].split('/').front().split('\t').front().trimmed();
            if (word.isEmpty())
                continue;
            const QString w = QString::fromUtf8(word);
            QStringList a, b;
            for (const auto& f : morphology.baseForms(w, iso3, 3))
                if (TypeHasArticlesFor(reads, f.base))
                    a << f.base;
            for (const auto& f : morphology.baseForms(w, iso3, 3, &cutDictionary))
                b << f.base;
            ++compared;
            withForms += !a.isEmpty();
            if (a != b) {
                if (++differ <= 10)
                    std::printf("  differs: %s  whole [%s]  cut-down [%s]\n", word.constData(), qPrintable(a.join(u',')),
                                qPrintable(b.join(u',')));
            }
        }
        std::printf("  %ld words compared (%ld with a base form shown): %ld differ\n", compared, withForms, differ);
    }
    return 0;
}
