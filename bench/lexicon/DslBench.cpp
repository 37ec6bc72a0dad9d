// Reading a DSL dictionary: a generated file of 100,000 and of 1,000,000
// articles (UTF-16LE as most DSL files are, with the usual tags), plain and
// gzip-compressed; prints articles per second.
#include "lexicon/dsl/DslReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <zlib.h>

#include <cstdio>
#include <unistd.h>

namespace {

QString Article(int i)
{
    return QStringLiteral("word%1\n{(}to{)} verb%1\n"
                          "\t[m1][p]n.[/p] [trn]anlam %1[/trn], [trn]ikinci anlam[/trn] {{a note}}[/m]\n"
                          "\t[m2][ex][i]an example with ~ in it[/i] — [c]bir örnek[/c][/ex][/m]\n"
                          "\t[m2][com]see also[/com] [ref]word%2[/ref], <<verb%2>>[/m]\n")
        .arg(i)
        .arg(i + 1);
}

// Writes `count` articles to `path` as UTF-16LE with its byte order mark,
// through gzip when `compressed`.
bool Generate(const QString& path, int count, bool compressed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    gzFile gz = nullptr;
    if (compressed) {
        gz = gzdopen(dup(file.handle()), "wb6");
        if (!gz)
            return false;
    }
    auto write = [&](const QString& text) {
        const QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        if (gz)
            gzwrite(gz, bytes.constData(), static_cast<unsigned>(bytes.size()));
        else
            file.write(bytes);
    };
    write(QString(QChar(0xFEFF)) + QStringLiteral("#NAME \"Generated\"\n#INDEX_LANGUAGE \"English\"\n"
                                                  "#CONTENTS_LANGUAGE \"Turkish\"\n\n"));
    QString block;
    for (int i = 0; i < count; ++i) {
        block += Article(i);
        if (block.size() > (1 << 20)) {
            write(block);
            block.clear();
        }
    }
    write(block);
    if (gz)
        gzclose(gz);
    return true;
}

}  // namespace

int main()
{
    QTemporaryDir dir;
    for (int count : {100000, 1000000}) {
        for (bool compressed : {false, true}) {
            const QString path = dir.filePath(QStringLiteral("bench%1.dsl%2").arg(count).arg(compressed ? ".dz" : ""));
            if (!Generate(path, count, compressed)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            wm::lexicon::OwnDictionaryInfo info;
            qint64 articles = 0, headwords = 0;
            QElapsedTimer timer;
            timer.start();
            const QString error = wm::lexicon::ReadDsl(path, info, [&](wm::lexicon::OwnArticle&& a) {
                ++articles;
                headwords += a.headwords.size();
                return true;
            });
            const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            std::printf("%9d entries %-6s %8.1f MB: %lld articles, %lld headwords in %.2f s = %.0f articles/s%s%s\n", count,
                        compressed ? ".dz" : "plain", static_cast<double>(QFile(path).size()) / 1e6,
                        static_cast<long long>(articles), static_cast<long long>(headwords), seconds,
                        static_cast<double>(articles) / seconds, error.isEmpty() ? "" : "  error: ", qPrintable(error));
            QFile::remove(path);
        }
    }
    return 0;
}
