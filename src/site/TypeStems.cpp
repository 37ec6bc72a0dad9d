#include "site/TypeStems.h"

#include "lexicon/DictionaryLibrary.h"
#include "lexicon/dictd/CacheFile.h"
#include "lexicon/morph/HunspellDictionary.h"
#include "lexicon/morph/Morphology.h"
#include "site/DictionaryPages.h"

#include "core/AtomicWrite.h"

#include <QCryptographicHash>
#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace wm::site {

namespace {

// How the lists are cut; change it when the rule changes, and the old
// lists are made again.
const QByteArray kStemsBuild = "hunspell stems 1";

// The start of the file names of a type's lists: the language and the
// dictionaries that decide which words stay.
QString FilePrefix(const QString& iso3, const TypeDictionaries& reads)
{
    QString prefix = QStringLiteral("stems-") + iso3;
    for (const Dictionary* d : {reads.direct, reads.backwards})
        prefix += u'-' + (d ? d->name() : QStringLiteral("none"));
    return prefix + u'-';
}

// The character set an affix file names (its SET line); Hunspell's
// default when it names none.
QString AffixEncoding(const QString& affPath)
{
    QFile aff(affPath);
    if (!aff.open(QIODevice::ReadOnly))
        return {};
    while (!aff.atEnd()) {
        const QByteArray line = aff.readLine(4096).trimmed();
        if (line.startsWith("SET ") || line.startsWith("SET\t"))
            return QString::fromLatin1(line.mid(4));
    }
    return QStringLiteral("ISO8859-1");
}

// Where a word list's line ends its word and starts its affix flags: the
// first slash not escaped by a backslash; -1 for a word without flags.
qsizetype FlagStart(QByteArrayView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
            continue;
        }
        if (line[i] == '/')
            return i;
        if (line[i] == '\t')
            return -1;
    }
    return -1;
}

// Whether the list at `path` is as written: its first line counts the
// lines after it, the last one ended. Anything else (a file cut short, one
// changed by hand) is made again.
bool WholeList(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const qsizetype firstEnd = bytes.indexOf('\n');
    if (firstEnd < 0 || !bytes.endsWith('\n'))
        return false;
    bool number = false;
    const qsizetype count = bytes.first(firstEnd).toLongLong(&number);
    return number && count == bytes.count('\n') - 1;
}

}  // namespace

QString TypeSourceLanguage(const QString& type)
{
    return type.startsWith(QLatin1String("tr")) ? QStringLiteral("tur") : QStringLiteral("eng");
}

bool TypeHasStemsList(const QString& type)
{
    return DictionaryTypes().contains(type) && TypeSourceLanguage(type) != QLatin1String("eng");
}

bool TypeHasArticlesFor(const TypeDictionaries& reads, const QString& word)
{
    return (reads.direct && reads.direct->hasHeadword(word)) || (reads.backwards && reads.backwards->hasReverse(word)) ||
           std::any_of(reads.more.begin(), reads.more.end(), [&word](Dictionary* d) { return d->hasHeadword(word); });
}

QString TypeStemsPath(const DictionaryLibrary& library, const QString& type, const HunspellDictionary& full)
{
    if (library.cacheFolder().isEmpty() || !TypeHasStemsList(type))
        return {};
    const TypeDictionaries reads = DictionariesOfType(library, type);
    if (!reads.direct && !reads.backwards)
        return {};
    QStringList sources{full.affPath(), full.dicPath()};
    QByteArray build = kStemsBuild;
    if (reads.direct) {
        sources << reads.direct->sourcePaths();
        build += " direct";
    }
    if (reads.backwards) {
        sources << reads.backwards->sourcePaths();
        build += " backwards";
    }
    const QByteArray identity = SourceIdentity(sources, build);
    if (identity.isEmpty())
        return {};
    const QByteArray hash = QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(16);
    return QDir(library.cacheFolder())
        .filePath(FilePrefix(TypeSourceLanguage(type), reads) + QString::fromLatin1(hash) + QStringLiteral(".dic"));
}

StemsPrepared PrepareTypeStems(DictionaryLibrary& library, const QString& type, const HunspellDictionary& full,
                               const std::stop_token& stop)
{
    const QString path = TypeStemsPath(library, type, full);
    if (path.isEmpty())
        return StemsPrepared::Failed;
    if (WholeList(path))
        return StemsPrepared::Fresh;
    const std::optional<bool> readsAsUtf8 = HunspellDictionary::ReadsAsUtf8(AffixEncoding(full.affPath()));
    if (!readsAsUtf8)
        return StemsPrepared::Failed;
    const bool utf8 = *readsAsUtf8;
    QFile source(full.dicPath());
    if (!source.open(QIODevice::ReadOnly))
        return StemsPrepared::Failed;
    const QByteArray words = source.readAll();
    source.close();

    const TypeDictionaries reads = DictionariesOfType(library, type);
    // Only dictionaries that can be read decide.
    const TypeDictionaries readable{reads.direct && reads.direct->load() ? reads.direct : nullptr,
                                    reads.backwards && reads.backwards->load() ? reads.backwards : nullptr};
    if (!readable.direct && !readable.backwards)
        return StemsPrepared::Failed;

    QByteArray kept;
    qsizetype count = 0;
    qsizetype lineNumber = 0;
    for (qsizetype start = 0; start < words.size(); ++lineNumber) {
        qsizetype end = words.indexOf('\n', start);
        if (end < 0)
            end = words.size();
        const QByteArrayView line = QByteArrayView(words).sliced(start, end - start);
        start = end + 1;
        // The first line is the word count.
        if (lineNumber == 0)
            continue;
        if (lineNumber % 4096 == 0 && stop.stop_requested())
            return StemsPrepared::Stopped;
        const qsizetype slash = FlagStart(line);
        QByteArrayView word = slash < 0 ? line : line.first(slash);
        if (const qsizetype tab = word.indexOf('\t'); tab >= 0)
            word = word.first(tab);
        word = word.trimmed();
        if (word.isEmpty())
            continue;
        QString stem = utf8 ? QString::fromUtf8(word) : QString::fromLatin1(word);
        stem.replace(QStringLiteral("\\/"), QStringLiteral("/"));
        if (!TypeHasArticlesFor(readable, stem))
            continue;
        kept += line;
        if (!kept.endsWith('\n'))
            kept += '\n';
        ++count;
    }
    if (stop.stop_requested())
        return StemsPrepared::Stopped;

    AtomicFile file(path);
    if (!file.open() || !file.write(QByteArray::number(count) + '\n') || !file.write(kept) || !file.commit())
        return StemsPrepared::Failed;
    const QFileInfo written(path);
    QDir folder = written.dir();
    for (const QString& name :
         folder.entryList({FilePrefix(TypeSourceLanguage(type), reads) + QStringLiteral("*.dic")}, QDir::Files))
        if (name != written.fileName())
            folder.remove(name);
    return StemsPrepared::Written;
}

TypeStems::TypeStems(const DictionaryLibrary& library, Morphology& morphology) : library_(library), morphology_(morphology)
{}

TypeStems::~TypeStems() = default;

HunspellDictionary* TypeStems::forType(const QString& type)
{
    if (!TypeHasStemsList(type))
        return nullptr;
    HunspellDictionary* full = morphology_.hunspell(TypeSourceLanguage(type));
    if (!full)
        return nullptr;
    std::lock_guard lock(lock_);
    // A list once taken serves the type from then on, whatever happens to
    // its file.
    if (auto it = byType_.find(type); it != byType_.end())
        return it->second;
    const QString path = TypeStemsPath(library_, type, *full);
    if (path.isEmpty())
        return nullptr;
    auto it = byPath_.find(path);
    if (it == byPath_.end()) {
        // Once the whole word list is in memory, it answers.
        if (full->loaded() || !WholeList(path))
            return nullptr;
        it = byPath_.emplace(path, std::make_unique<HunspellDictionary>(full->affPath(), path)).first;
    }
    return byType_[type] = it->second.get();
}

void TypeStems::readLists()
{
    for (const QString& type : DictionaryTypes())
        if (HunspellDictionary* list = forType(type))
            list->load();
}

}  // namespace wm::site
