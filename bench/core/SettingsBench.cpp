// Settings store and address encoding figures.
#include "core/IniFile.h"
#include "ui/TextHelpers.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString fileWith200Keys(const QTemporaryDir& dir)
{
    QString path = dir.path() + QStringLiteral("/dicini.ini");
    for (int section = 0; section < 4; ++section)
        for (int key = 0; key < 50; ++key)
            wm::WriteIniFile(path, QStringLiteral("section%1").arg(section), QStringLiteral("key%1").arg(key),
                             QStringLiteral("value%1").arg(key));
    return path;
}

void BM_ReadIni200Keys(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = fileWith200Keys(dir);
    for (auto _ : state)
        benchmark::DoNotOptimize(wm::ReadIniFile(path, QStringLiteral("SECTION3"), QStringLiteral("key49"), QString()));
}
BENCHMARK(BM_ReadIni200Keys);

void BM_WriteIni200Keys(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = fileWith200Keys(dir);
    int i = 0;
    for (auto _ : state)
        wm::WriteIniFile(path, QStringLiteral("section2"), QStringLiteral("key25"), QString::number(++i));
}
BENCHMARK(BM_WriteIni200Keys);

void BM_URLEncode(benchmark::State& state)
{
    const QString text = QStringLiteral("Çay ve barış, ice cream & peace ") + QString::fromUcs4(U"\U0001F600");
    QString sample;
    while (sample.size() < 4096)
        sample += text;
    for (auto _ : state)
        benchmark::DoNotOptimize(wm::URLEncode(sample));
    state.SetBytesProcessed(state.iterations() * sample.size() * 2);
}
BENCHMARK(BM_URLEncode);

}  // namespace

BENCHMARK_MAIN();
