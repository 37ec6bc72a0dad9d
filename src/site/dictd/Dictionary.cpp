/*
 * Loads one dictionary's index and text files, checks them and answers look-ups on them, exactly
 * and then by folded headword, forwards and backwards. Loading runs at most once: data_ and index_
 * are set together, and only after every check passes, so every other method first calls load() or
 * tests index_. Articles are read from the text file only when asked for and parsed in the style
 * fixed at construction. A failed read sets a flag that damage() reports. The backward look-up
 * builds, once, a sorted table from folded translation terms to entry numbers.
 */
#include "site/dictd/Dictionary.h"

#include "site/dictd/Fold.h"

#include <QFile>

#include <algorithm>

namespace wm::site {

// The entry style depends only on the name: "wn" is parsed as WordNet, every other name as
// FreeDict.
Dictionary::Dictionary(QString name, QString indexPath, QString dataPath, QString from, QString to)
    : name_(std::move(name)), indexPath_(std::move(indexPath)), dataPath_(std::move(dataPath)), from_(std::move(from)),
      to_(std::move(to)), style_(name_ == QLatin1String("wn") ? EntryStyle::WordNet : EntryStyle::FreeDict)
{}

bool Dictionary::load()
{
    // The body runs only once, even when it fails. After a failure loadDamage_ stays set and
    // index_ stays null, so later calls return false without trying the files again.
    std::call_once(loadOnce_, [this] {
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
        auto index = std::make_unique<DictIndex>(std::move(text), from_ == QLatin1String("tur"));
        if (index->size() == 0) {
            loadDamage_ = QStringLiteral("its index lists no words");
            return;
        }
        // Each entry must lie inside the uncompressed text. For example, offset 100 and size 50
        // against a text of 120 bytes gives 150 > 120, and the whole dictionary is rejected. The
        // sum is taken in 64 bits, so it cannot wrap.
        const std::uint64_t textSize = data->uncompressedSizeHint();
        for (std::uint32_t i = 0; i < index->size(); ++i) {
            const auto& e = index->entry(i);
            if (e.dataOffset + e.dataSize > textSize) {
                loadDamage_ = QStringLiteral("its index points past the end of its text");
                return;
            }
        }
        // Both members are set only here, so loaded() being true means that data_ and index_ are
        // both usable.
        data_ = std::move(data);
        index_ = std::move(index);
    });
    return index_ != nullptr;
}

bool Dictionary::loaded() const
{
    return index_ != nullptr;
}

// A load failure is reported ahead of a read failure. A read failure only arises after a
// successful load, so at most one of the two is ever set.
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
    // An entry number past the end gives nothing, just as a failed load does.
    if (!load() || i >= index_->size())
        return std::nullopt;
    const auto& e = index_->entry(i);
    auto bytes = data_->read(e.dataOffset, e.dataSize);
    if (!bytes) {
        // The flag is never cleared: one failed read marks the dictionary as damaged even if later
        // reads succeed.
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
    // When the article text names no headword, the index's own headword is used instead.
    if (entry.headword.isEmpty())
        entry.headword = QString::fromUtf8(index_->headword(i));
    return entry;
}

std::vector<Dictionary::Hit> Dictionary::lookup(const QString& word)
{
    std::vector<Hit> hits;
    if (!load())
        return hits;
    // The index compares raw bytes, so the word is turned into UTF-8.
    const std::string key = word.toStdString();
    auto found = index_->exact(key);
    // Folded matches are used only when there is no byte-for-byte match.
    if (found.empty())
        found = index_->folded(key);
    for (std::uint32_t i : found) {
        // The file's description records never appear as hits. An entry whose article cannot be
        // read is dropped without notice.
        if (index_->isInfoRecord(i))
            continue;
        if (auto entry = article(i))
            hits.push_back(Hit{i, std::move(*entry)});
    }
    return hits;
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

// Runs only from reverseLookup, after load() has succeeded and under reverseOnce_, so index_ is
// set. Terms fold under the rule of the target language, because they are words of that language.
void Dictionary::buildReverse()
{
    const bool turkish = to_ == QLatin1String("tur");
    // In text order, so that each compressed chunk is inflated once.
    std::vector<std::uint32_t> order(index_->size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
        return index_->entry(a).dataOffset < index_->entry(b).dataOffset;
    });
    for (std::uint32_t i : order) {
        if (index_->isInfoRecord(i))
            continue;
        auto entry = article(i);
        if (!entry)
            continue;
        for (const QString& term : TranslationTerms(*entry))
            reverse_.emplace_back(FoldKey(term.toStdString(), turkish), i);
    }
    // Sorting by key and then by entry number, followed by unique, leaves each (term, entry) pair
    // once, even when an article gives the same term twice.
    std::sort(reverse_.begin(), reverse_.end());
    reverse_.erase(std::unique(reverse_.begin(), reverse_.end()), reverse_.end());
}

std::vector<Dictionary::Hit> Dictionary::reverseLookup(const QString& term)
{
    std::vector<Hit> hits;
    if (!load())
        return hits;
    std::call_once(reverseOnce_, [this] { buildReverse(); });
    const bool turkish = to_ == QLatin1String("tur");
    // The target language's folding rule is tried first. The other rule is used only when the
    // first finds nothing.
    for (bool rule : {turkish, !turkish}) {
        const std::string key = FoldKey(term.toStdString(), rule);
        // Entry numbers are unsigned, so pairing the key with 0 puts lower_bound at the first pair
        // that has this key.
        auto lo = std::lower_bound(reverse_.begin(), reverse_.end(), std::make_pair(key, std::uint32_t{0}));
        for (auto it = lo; it != reverse_.end() && it->first == key; ++it)
            if (auto entry = article(it->second))
                hits.push_back(Hit{it->second, std::move(*entry)});
        if (!hits.empty())
            break;
    }
    // Shorter headwords first: "peace" before "peace treaty".
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.entry.headword.size() < b.entry.headword.size(); });
    return hits;
}

std::size_t Dictionary::memoryBytes() const
{
    // Counts the index and the reverse table's keys and pairs. The Dictionary object and its
    // article data are not counted.
    std::size_t bytes = index_ ? index_->memoryBytes() : 0;
    for (const auto& [key, entry] : reverse_)
        bytes += key.capacity() + sizeof(key) + sizeof(entry);
    return bytes;
}

}  // namespace wm::site
