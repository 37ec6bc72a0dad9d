// Look-ups in generated StarDict dictionaries of 100,000 and 1,000,000
// entries: the first (which converts the dictionary and builds its index)
// and warm ones, beside the same look-ups in a dictd dictionary of the same
// size as the floor. Figures are printed, never asserted.
#include "lexicon/DictionaryLibrary.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using wm::site::DictionaryLibrary;

namespace {

// Writes v's four bytes most significant first by filling positions 3 down to 0 while shifting v
// right by 8; 0x01020304 gives the bytes 01 02 03 04, the form of the offset and size fields in
// the StarDict index.
QByteArray BigEndian32(quint32 v)
{
    QByteArray out(4, '\0');
    for (int i = 3; i >= 0; --i, v >>= 8)
        out[i] = char(v & 0xff);
    return out;
}

// Base-64 digits of n, most significant first, prepended one per division; the do-while gives 0 at
// least one digit, "A", and 65 = 1·64 + 1 gives "BB".
QByteArray Base64(quint64 n)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray out;
    do {
        out.prepend(digits[n % 64]);
        n /= 64;
    } while (n > 0);
    return out;
}

// Padding to seven digits makes byte order match numeric order up to 9,999,999 (42 gives
// "word0000042"), so the generated entries come out sorted.
QByteArray Word(int i)
{
    return "word" + QByteArray::number(i).rightJustified(7, '0');
}

// A file that cannot be opened is skipped without a message.
void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// A StarDict and a dictd English–Turkish dictionary of `count` entries.
void Generate(const QString& stardictFolder, const QString& dictdFolder, int count)
{
    // Each record takes its offset from the data buffer's size before the article is appended, so
    // it points at where its own article starts.
    QByteArray idx, dict, index, ddata;
    for (int i = 0; i < count; ++i) {
        const QByteArray w = Word(i);
        const QByteArray article = "anlam " + QByteArray::number(i) + "; kelime";
        idx += w + '\0' + BigEndian32(quint32(dict.size())) + BigEndian32(quint32(article.size()));
        dict += article;
        // The dictd article repeats the headword on its own line before the text, and its offset
        // and length cover both lines.
        const QByteArray d = w + "\n" + article + "\n";
        index += w + '\t' + Base64(quint64(ddata.size())) + '\t' + Base64(quint64(d.size())) + '\n';
        ddata += d;
    }
    // idxfilesize has to equal the bytes written to big.idx; sametypesequence=m marks every
    // article as plain text.
    Put(stardictFolder + QStringLiteral("/big.ifo"),
        "StarDict's dict ifo file\nversion=2.4.2\nbookname=Bench English-Turkish\nwordcount=" + QByteArray::number(count) +
            "\nidxfilesize=" + QByteArray::number(idx.size()) + "\nsametypesequence=m\n");
    Put(stardictFolder + QStringLiteral("/big.idx"), idx);
    Put(stardictFolder + QStringLiteral("/big.dict"), dict);
    Put(dictdFolder + QStringLiteral("/freedict-eng-tur.index"), index);
    Put(dictdFolder + QStringLiteral("/freedict-eng-tur.dict"), ddata);
}

double Ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The first look-up in a fresh library, then the mean of warm ones.
std::pair<double, double> Time(const QString& folder, const QString& cache, int count)
{
    // A new library each call, so the first look-up pays for finding and opening the dictionary;
    // the middle word, count / 2, is the one looked up.
    DictionaryLibrary library({folder}, cache);
    QElapsedTimer t;
    t.start();
    auto* d = library.find(QStringLiteral("eng"), QStringLiteral("tur"));
    const bool found = d && !d->lookup(QString::fromLatin1(Word(count / 2))).empty();
    const double first = Ms(t);
    if (!found)
        std::fprintf(stderr, "not found in %s\n", qPrintable(folder));
    // Stepping by 7919 modulo count scatters the warm look-ups over the whole dictionary: for
    // 100,000 entries, i = 13 gives 102,947 % 100,000 = 2,947.
    constexpr int kWarm = 2000;
    t.restart();
    for (int i = 0; i < kWarm; ++i)
        d->lookup(QString::fromLatin1(Word((i * 7919) % count)));
    return {first, Ms(t) / kWarm};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%-10s %-9s %14s %16s %16s\n", "entries", "format", "first (ms)", "next start (ms)", "warm (ms)");
    for (int count : {100000, 1000000}) {
        QTemporaryDir dir;
        const QString stardict = dir.filePath(QStringLiteral("stardict")), dictd = dir.filePath(QStringLiteral("dictd"));
        QDir().mkpath(stardict);
        QDir().mkpath(dictd);
        Generate(stardict, dictd, count);
        for (const auto& [name, folder] : {std::pair{"dictd", dictd}, std::pair{"StarDict", stardict}}) {
            // Each format gets its own cache folder, and the second Time call reuses it, so "next
            // start" measures a library that finds those cache files present.
            const QString cache = dir.filePath(QStringLiteral("cache-") + QString::fromLatin1(name));
            const auto [first, warm] = Time(folder, cache, count);
            // A later start: the cache files are there.
            const auto [again, warmAgain] = Time(folder, cache, count);
            (void)warmAgain;
            // The warm column comes from the first run; the second run's warm figure is discarded.
            std::printf("%-10d %-9s %14.1f %16.1f %16.4f\n", count, name, first, again, warm);
        }
    }
    return 0;
}
