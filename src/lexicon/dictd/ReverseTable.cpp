/*
 * Builds a table from terms to entries, sorted by term and then entry, and answers lookups on it
 * by binary search. The table is held either in its own strings or as views over a cache file's
 * two sections. The constructor packs each distinct term once into one key string, and each item
 * points into that string by offset and length. cacheSections writes those same bytes out, and
 * FromCache checks them and views them in place. Both paths end with keys_ and items_ set, and
 * find and cacheSections read only those.
 */
#include "lexicon/dictd/ReverseTable.h"

#include "lexicon/dictd/CacheFile.h"

#include <algorithm>

namespace wm::site {

namespace {
// The order of the cache file's sections; FromCache accepts only a file with exactly SectionCount
// of them.
enum Section : std::size_t { Keys, Items, SectionCount };
}  // namespace

ReverseTable::ReverseTable(std::vector<std::pair<std::string, std::uint32_t>> pairs)
{
    // Sorting by term and then entry lets find binary-search by key and return its entries in
    // entry order; unique then drops pairs equal in both parts.
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    ownItems_.reserve(pairs.size());
    std::string_view previous;
    std::uint32_t previousOffset = 0;
    // Example: ("cat",9), ("dog",2), ("cat",7) sort to cat/7, cat/9, dog/2, giving the keys
    // "catdog" and the items {0,3,7}, {0,3,9}, {3,3,2}.
    for (const auto& [term, entry] : pairs) {
        // A term offered by several entries is stored once.
        if (ownItems_.empty() || term != previous) {
            previousOffset = static_cast<std::uint32_t>(ownKeys_.size());
            ownKeys_ += term;
            previous = term;
        }
        ownItems_.push_back(Item{previousOffset, static_cast<std::uint32_t>(term.size()), entry});
    }
    // keys_ and items_ view ownKeys_ and ownItems_, which is why the type can be neither copied
    // nor moved.
    keys_ = ownKeys_;
    items_ = ownItems_;
}

std::unique_ptr<ReverseTable> ReverseTable::FromCache(std::shared_ptr<const CacheFile> file, std::size_t entryCount)
{
    if (!file || file->sectionCount() != SectionCount)
        return nullptr;
    const QByteArrayView keys = file->section(Keys);
    const QByteArrayView items = file->section(Items);
    // The items section is read in place, so it must hold whole Items and start at an address
    // aligned for Item.
    if (items.size() % qsizetype(sizeof(Item)) != 0 || reinterpret_cast<std::uintptr_t>(items.data()) % alignof(Item))
        return nullptr;
    const std::span<const Item> table(reinterpret_cast<const Item*>(items.data()), std::size_t(items.size()) / sizeof(Item));
    // Each item must name an entry below entryCount and a key range inside the keys section; the
    // range test subtracts, so offset plus length cannot overflow.
    for (const Item& item : table)
        if (item.entry >= entryCount || item.keyOffset > std::size_t(keys.size()) ||
            item.keyLength > std::size_t(keys.size()) - item.keyOffset)
            return nullptr;
    auto out = std::make_unique<ReverseTable>();
    out->keys_ = std::string_view(keys.data(), std::size_t(keys.size()));
    out->items_ = table;
    file->ReleasePages();
    // file_ keeps the file alive as long as keys_ and items_ view it.
    out->file_ = std::move(file);
    return out;
}

std::vector<QByteArray> ReverseTable::cacheSections() const
{
    std::vector<QByteArray> sections(SectionCount);
    sections[Keys] = QByteArray(keys_.data(), qsizetype(keys_.size()));
    sections[Items] = QByteArray(reinterpret_cast<const char*>(items_.data()), qsizetype(items_.size_bytes()));
    return sections;
}

std::vector<std::uint32_t> ReverseTable::find(std::string_view wanted) const
{
    // lower_bound finds the first item whose key is not below `wanted`; the run of equal keys that
    // follows is already in entry order.
    auto lo = std::lower_bound(items_.begin(), items_.end(), wanted,
                               [this](const Item& item, std::string_view k) { return key(item) < k; });
    std::vector<std::uint32_t> out;
    for (auto it = lo; it != items_.end() && key(*it) == wanted; ++it)
        out.push_back(it->entry);
    return out;
}

std::size_t ReverseTable::memoryBytes() const
{
    return ownKeys_.capacity() + ownItems_.capacity() * sizeof(Item);
}

}  // namespace wm::site
