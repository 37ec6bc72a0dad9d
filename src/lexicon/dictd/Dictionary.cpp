#include "lexicon/dictd/Dictionary.h"

#include "lexicon/dictd/CacheFile.h"
#include "lexicon/dictd/Fold.h"
#include "lexicon/dictd/TermPlace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace wm::site {

namespace {

// How the cached tables are made; change these when their layout or the
// rules they follow (folding, the articles' translations) change, and the
// old cache files are built again.
const QByteArray kIndexBuild = "dictd index 1";
const QByteArray kReverseBuild = "dictd reverse 3";

}  // namespace

Dictionary::Dictionary(QString name, QString indexPath, QString dataPath, QString from, QString to, QString cacheFolder)
    : name_(std::move(name)), indexPath_(std::move(indexPath)), dataPath_(std::move(dataPath)), from_(std::move(from)),
      to_(std::move(to)), cacheFolder_(std::move(cacheFolder)),
      style_(name_ == QLatin1String("wn")      ? EntryStyle::WordNet
             : name_ == QLatin1String("gcide") ? EntryStyle::Gcide
                                               : EntryStyle::FreeDict)
{}

Dictionary::~Dictionary() = default;

void Dictionary::setConverted(std::function<QString()> prepare, QStringList sources)
{
    prepare_ = std::move(prepare);
    sources_ = std::move(sources);
    style_ = EntryStyle::Own;
}

QString Dictionary::indexCachePath() const
{
    if (cacheFolder_.isEmpty())
        return {};
    // Two folders may hold dictionaries of the same name: the path tells them apart.
    const QByteArray where =
        QCryptographicHash::hash(QFileInfo(indexPath_).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    // A dictionary's own name may hold anything: only letters, digits and
    // dashes name its file.
    QString safe = name_.left(40);
    for (QChar& c : safe)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_')
            c = u'_';
    return QDir(cacheFolder_).filePath(safe + u'-' + QString::fromLatin1(where) + QStringLiteral(".index"));
}

QString Dictionary::reverseCachePath() const
{
    const QString index = indexCachePath();
    return index.isEmpty() ? QString() : index.chopped(6) + QStringLiteral(".reverse");
}

bool Dictionary::load()
{
    std::call_once(loadOnce_, [this] {
        loadIndex();
        indexTried_ = true;
    });
    return index_ != nullptr;
}

void Dictionary::loadIndex()
{
    if (prepare_) {
        const QString why = prepare_();
        if (!why.isEmpty()) {
            loadDamage_ = why;
            return;
        }
    }
    QFile file(indexPath_);
    if (!file.open(QIODevice::ReadOnly)) {
        loadDamage_ = QStringLiteral("its index file cannot be read");
        return;
    }
    auto data = DictData::Open(dataPath_);
    if (!data) {
        loadDamage_ = QStringLiteral("its text file cannot be read or has a damaged header");
        return;
    }
    const bool turkish = from_ == QLatin1String("tur");
    // Taken before the files are read: should they change meanwhile, the
    // cache is older than they are and is built again next time.
    const QByteArray identity = cacheFolder_.isEmpty()
                                    ? QByteArray()
                                    : SourceIdentity({indexPath_, dataPath_}, kIndexBuild + (turkish ? " tur" : ""));
    std::unique_ptr<DictIndex> index;
    if (!identity.isEmpty()) {
        index = DictIndex::FromCache(CacheFile::Open(indexCachePath(), CacheFile::Kind::Index, identity), turkish);
        // Only whole dictionaries are cached: a cached index that says
        // otherwise is not this dictionary's, and the files decide.
        if (index && index->dataEnd() > data->uncompressedSizeHint())
            index.reset();
    }
    const bool built = !index;
    if (built) {
        QByteArray text = file.readAll();
        // Every line of an index ends with a line feed: one that does not
        // was cut short.
        if (text.isEmpty()) {
            loadDamage_ = QStringLiteral("it is empty");
            return;
        }
        if (!text.endsWith('\n')) {
            loadDamage_ = QStringLiteral("its index file is cut short");
            return;
        }
        index = std::make_unique<DictIndex>(std::move(text), turkish);
        if (index->size() == 0) {
            loadDamage_ = QStringLiteral("its index lists no words");
            return;
        }
    }
    if (index->dataEnd() > data->uncompressedSizeHint()) {
        loadDamage_ = QStringLiteral("its index points past the end of its text");
        return;
    }
    if (built && !identity.isEmpty() &&
        CacheFile::Write(indexCachePath(), CacheFile::Kind::Index, identity, index->cacheSections())) {
        // Read back from the file just written, the index lives in the
        // system's file cache instead of this process's memory.
        auto cached = DictIndex::FromCache(CacheFile::Open(indexCachePath(), CacheFile::Kind::Index, identity), turkish);
        if (cached && cached->size() == index->size() && cached->dataEnd() == index->dataEnd())
            index = std::move(cached);
    }
    data_ = std::move(data);
    index_ = std::move(index);
    indexBuilt_ = built;
}

bool Dictionary::loaded() const
{
    return indexTried_ && index_ != nullptr;
}

bool Dictionary::ready(bool withReverse) const
{
    return indexTried_ && (!withReverse || !index_ || reverseTried_);
}

void Dictionary::loadReverseTable()
{
    if (!load())
        return;
    std::call_once(reverseOnce_, [this] {
        loadReverse();
        reverseTried_ = true;
    });
}

QString Dictionary::damage() const
{
    if (!loadDamage_.isEmpty())
        return loadDamage_;
    if (unreadable_)
        return QStringLiteral("part of its text cannot be read");
    return {};
}

std::optional<QString> Dictionary::articleText(std::uint32_t i)
{
    if (!load() || i >= index_->size())
        return std::nullopt;
    const auto& e = index_->entry(i);
    auto bytes = data_->read(e.dataOffset, e.dataSize);
    if (!bytes) {
        unreadable_ = true;
        return std::nullopt;
    }
    return QString::fromUtf8(*bytes);
}

std::optional<Entry> Dictionary::article(std::uint32_t i)
{
    auto text = articleText(i);
    if (!text)
        return std::nullopt;
    Entry entry = ParseEntry(*text, style_);
    if (entry.headword.isEmpty())
        entry.headword = QString::fromUtf8(index_->headword(i));
    return entry;
}

std::vector<std::uint32_t> Dictionary::headwordEntries(const QString& word)
{
    if (!load())
        return {};
    const std::string key = word.toStdString();
    auto found = index_->exact(key);
    if (found.empty())
        found = index_->folded(key);
    std::erase_if(found, [this](std::uint32_t i) { return index_->isInfoRecord(i); });
    return found;
}

std::vector<Dictionary::Hit> Dictionary::lookup(const QString& word)
{
    std::vector<Hit> hits;
    for (std::uint32_t i : headwordEntries(word))
        if (auto entry = article(i))
            hits.push_back(Hit{i, std::move(*entry)});
    return hits;
}

bool Dictionary::hasHeadword(const QString& word)
{
    return !headwordEntries(word).empty();
}

std::vector<QString> Dictionary::nearest(const QString& word, std::size_t count)
{
    std::vector<QString> out;
    if (!load())
        return out;
    for (const auto& w : index_->nearest(word.toStdString(), count))
        out.push_back(QString::fromStdString(w));
    return out;
}

std::unique_ptr<ReverseTable> Dictionary::buildReverse(const std::stop_token& stop)
{
    const bool turkish = to_ == QLatin1String("tur");
    // In text order, so that each compressed chunk is inflated once.
    std::vector<std::uint32_t> order(index_->size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
        return index_->entry(a).dataOffset < index_->entry(b).dataOffset;
    });
    std::vector<std::pair<std::string, std::uint32_t>> pairs;
    std::size_t read = 0;
    for (std::uint32_t i : order) {
        if (read++ % 256 == 0 && stop.stop_requested())
            return nullptr;
        if (index_->isInfoRecord(i))
            continue;
        auto entry = article(i);
        if (!entry)
            continue;
        for (const QString& term : TranslationTerms(*entry))
            pairs.emplace_back(FoldKey(term.toStdString(), turkish), i);
    }
    return std::make_unique<ReverseTable>(std::move(pairs));
}

QByteArray Dictionary::reverseIdentity() const
{
    if (cacheFolder_.isEmpty())
        return {};
    return SourceIdentity({indexPath_, dataPath_}, kReverseBuild + (to_ == QLatin1String("tur") ? " tur" : ""));
}

std::unique_ptr<ReverseTable> Dictionary::openReverseCache(const QByteArray& identity) const
{
    return ReverseTable::FromCache(CacheFile::Open(reverseCachePath(), CacheFile::Kind::Reverse, identity), index_->size());
}

bool Dictionary::writeReverseCache(const ReverseTable& table, const QByteArray& identity) const
{
    // A table built while part of the text could not be read lacks those
    // articles: it is not kept, and the next start tries again.
    return !unreadable_ && CacheFile::Write(reverseCachePath(), CacheFile::Kind::Reverse, identity, table.cacheSections());
}

void Dictionary::loadReverse()
{
    const QByteArray identity = reverseIdentity();
    if (!identity.isEmpty())
        reverse_ = openReverseCache(identity);
    if (reverse_)
        return;
    reverse_ = buildReverse({});
    reverseBuilt_ = true;
    if (!identity.isEmpty() && writeReverseCache(*reverse_, identity)) {
        // As with the index: the file holds it from now on, not this process.
        if (auto cached = openReverseCache(identity))
            reverse_ = std::move(cached);
    }
}

Dictionary::Prepared Dictionary::prepareReverseCache(const std::stop_token& stop)
{
    if (!load())
        return Prepared::Failed;
    const QByteArray identity = reverseIdentity();
    if (identity.isEmpty())
        return Prepared::Failed;
    if (openReverseCache(identity))
        return Prepared::Fresh;
    const std::unique_ptr<ReverseTable> table = buildReverse(stop);
    if (!table)
        return Prepared::Stopped;
    return writeReverseCache(*table, identity) ? Prepared::Written : Prepared::Failed;
}

std::vector<std::uint32_t> Dictionary::reverseEntries(const QString& term)
{
    if (!load())
        return {};
    loadReverseTable();
    const bool turkish = to_ == QLatin1String("tur");
    std::vector<std::uint32_t> found = reverse_->find(FoldKey(term.toStdString(), turkish));
    return found.empty() ? reverse_->find(FoldKey(term.toStdString(), !turkish)) : found;
}

bool Dictionary::hasReverse(const QString& term)
{
    return !reverseEntries(term).empty();
}

std::vector<Dictionary::Hit> Dictionary::reverseLookup(const QString& term)
{
    std::vector<Hit> hits;
    for (std::uint32_t i : reverseEntries(term))
        if (auto entry = article(i))
            hits.push_back(Hit{i, std::move(*entry)});
    // Articles that give the term plainly as their first meaning first, then
    // by where they give it; shorter headwords first among equals: "peace"
    // before "peace treaty".
    std::vector<std::pair<TermPlace, std::size_t>> keys;
    for (std::size_t i = 0; i < hits.size(); ++i)
        keys.emplace_back(PlaceOf(hits[i].entry, term), i);
    std::stable_sort(keys.begin(), keys.end(), [&hits](const auto& a, const auto& b) {
        if (a.first.key() != b.first.key())
            return a.first < b.first;
        return hits[a.second].entry.headword.size() < hits[b.second].entry.headword.size();
    });
    std::vector<Hit> ordered;
    ordered.reserve(hits.size());
    for (const auto& [place, i] : keys)
        ordered.push_back(std::move(hits[i]));
    return ordered;
}

std::size_t Dictionary::memoryBytes() const
{
    return (index_ ? index_->memoryBytes() : 0) + (reverse_ ? reverse_->memoryBytes() : 0);
}

}  // namespace wm::site
