/*
 * Turns a user dictionary, read article by article through an ArticleReader, into a dictd-style
 * pair of cache files plus a stamp file. ConvertedPaths derives the names and ConvertedFresh
 * compares the stamp with the current sources and files. When they differ, EnsureConverted appends
 * articles to the data file as they arrive and collects index lines in memory. It then writes the
 * index and, last of all, the stamp, so a stamp only ever describes files that were completely
 * written.
 */
#include "lexicon/own/OwnConversion.h"

#include "lexicon/dictd/CacheFile.h"

#include "core/AtomicWrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace wm::lexicon {

namespace {

// How the converted files are made; change it when their layout or the
// article markup's rules change, and they are made again.
const QByteArray kBuild = "own dictd 1";

// Offsets and sizes as the dictd index holds them: base-64 digits, most significant first.
// Example: 70 is 1×64 + 6, giving "BG". 0 gives "A" because the loop runs at least once.
QByteArray Base64Number(std::uint64_t n)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray out;
    do {
        out.prepend(digits[n % 64]);
        n /= 64;
    } while (n > 0);
    return out;
}

// A headword as an index line may hold it.
QByteArray IndexWord(const QString& word)
{
    // Tabs and line breaks separate an index line's fields and lines, so they become spaces. NULs
    // go and runs of spaces collapse. An empty result means the headword is not indexed.
    QString w = word;
    w.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ').remove(QChar(0));
    w = w.simplified();
    // The dictd index keeps its own description under these names.
    if (w.startsWith(QLatin1String("00database")) || w.startsWith(QLatin1String("00-database")))
        return {};
    return w.toUtf8();
}

QString StampPath(const ConvertedFiles& files)
{
    // Swaps the ".index" suffix, which ConvertedPaths always gives, for ".source".
    return files.index.chopped(6) + QStringLiteral(".source");
}

}  // namespace

ConvertedFiles ConvertedPaths(const QString& cacheFolder, const QStringList& sources)
{
    // Only the first source names the files, by the first 16 hex digits of the SHA-1 of its
    // absolute path. The other sources count only through the stamp.
    const QString first = sources.isEmpty() ? QString() : QFileInfo(sources.front()).absoluteFilePath();
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(first.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    const QString base = QDir(cacheFolder).filePath(QStringLiteral("own-") + hash);
    return {base + QStringLiteral(".index"), base + QStringLiteral(".dict")};
}

QByteArray ConvertedArticle(const OwnArticle& article)
{
    // Line breaks become spaces so each article is exactly two lines. The size recorded in the
    // index covers both line feeds.
    QString head = article.headwords.value(0);
    head.replace(u'\n', u' ').replace(u'\r', u' ');
    QString markup = article.markup;
    markup.replace(u'\n', u' ').replace(u'\r', u' ');
    return head.simplified().toUtf8() + '\n' + markup.toUtf8() + '\n';
}

bool ConvertedFresh(const QString& cacheFolder, const QStringList& sources)
{
    const ConvertedFiles files = ConvertedPaths(cacheFolder, sources);
    const QByteArray identity = wm::site::SourceIdentity(sources, kBuild);
    if (identity.isEmpty() || !QFileInfo(files.index).isFile() || !QFileInfo(files.data).isFile())
        return false;
    QFile stamp(StampPath(files));
    if (!stamp.open(QIODevice::ReadOnly))
        return false;
    // The stamp names the sources and the files made from them.
    return stamp.readAll() == identity + '\n' + wm::site::SourceIdentity({files.index, files.data}, kBuild);
}

QString EnsureConverted(const QString& cacheFolder, const QStringList& sources, const ArticleReader& read,
                        const std::stop_token& stop)
{
    if (ConvertedFresh(cacheFolder, sources))
        return {};
    const QByteArray identity = wm::site::SourceIdentity(sources, kBuild);
    if (identity.isEmpty())
        return QStringLiteral("its files cannot be examined");
    if (!QDir().mkpath(cacheFolder))
        return QStringLiteral("the cache folder %1 cannot be made").arg(cacheFolder);
    const ConvertedFiles files = ConvertedPaths(cacheFolder, sources);
    wm::AtomicFile data(files.data);
    if (!data.open())
        return QStringLiteral("its converted copy cannot be written: %1").arg(data.errorString());
    QByteArray index;
    std::uint64_t offset = 0;
    bool writeFailed = false;
    std::size_t articles = 0;
    QString why = read(
        [&](OwnArticle&& article) {
            // After a failed write the remaining articles are still read but ignored. The failure
            // is reported once reading ends.
            if (writeFailed)
                return;
            const QByteArray text = ConvertedArticle(article);
            // All headwords of an article share one place. Example: an article at offset 0 with 70
            // bytes of text gets "\tA\tBG\n".
            const QByteArray place = '\t' + Base64Number(offset) + '\t' + Base64Number(std::uint64_t(text.size())) + '\n';
            QList<QByteArray> written;
            for (const QString& headword : article.headwords) {
                const QByteArray word = IndexWord(headword);
                // Headwords that normalise to nothing, or to a word already written for this
                // article, are skipped. An article left with none is not written and does not
                // advance the offset.
                if (word.isEmpty() || written.contains(word))
                    continue;
                written << word;
                index += word + place;
            }
            if (written.isEmpty())
                return;
            if (!data.write(text))
                writeFailed = true;
            offset += std::uint64_t(text.size());
            ++articles;
        },
        stop);
    if (!why.isEmpty())
        return why;
    if (writeFailed || !data.commit())
        return QStringLiteral("its converted copy cannot be written: %1").arg(data.errorString());
    if (articles == 0) {
        QFile::remove(files.data);
        return QStringLiteral("it holds no articles");
    }
    QString error;
    if (!wm::WriteFileAtomically(files.index, index, &error))
        return QStringLiteral("its converted copy cannot be written: %1").arg(error);
    // Includes the identity of the files just made, so a later change to them, not only to the
    // sources, makes the conversion stale.
    const QByteArray stamp = identity + '\n' + wm::site::SourceIdentity({files.index, files.data}, kBuild);
    if (!wm::WriteFileAtomically(StampPath(files), stamp, &error))
        return QStringLiteral("its converted copy cannot be written: %1").arg(error);
    return {};
}

}  // namespace wm::lexicon
