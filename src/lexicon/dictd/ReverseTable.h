#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wm::site {

class CacheFile;

// A dictionary read backwards: each folded translation term with the index
// entries whose articles offer it, sorted by term, then entry. Kept in
// memory when built, or used from a cache file as it lies there.
class ReverseTable {
public:
    ReverseTable() = default;
    // Pairs of folded term and entry, in any order; repeats are dropped.
    explicit ReverseTable(std::vector<std::pair<std::string, std::uint32_t>> pairs);
    // Views into its own storage: neither copied nor moved.
    ReverseTable(const ReverseTable&) = delete;
    ReverseTable& operator=(const ReverseTable&) = delete;

    // The table held in a cache file's sections (see cacheSections), or
    // nothing when they do not fit together or name an entry not below
    // `entryCount`.
    static std::unique_ptr<ReverseTable> FromCache(std::shared_ptr<const CacheFile> file, std::size_t entryCount);
    std::vector<QByteArray> cacheSections() const;
    bool fromCache() const { return file_ != nullptr; }

    // The entries offering `key`, in entry order.
    std::vector<std::uint32_t> find(std::string_view key) const;
    std::size_t size() const { return items_.size(); }
    // Bytes held in the heap; a mapped cache file is not counted.
    std::size_t memoryBytes() const;

private:
    struct Item {
        std::uint32_t keyOffset;
        std::uint32_t keyLength;
        std::uint32_t entry;
    };
    std::string_view key(const Item& item) const { return keys_.substr(item.keyOffset, item.keyLength); }

    std::string ownKeys_;
    std::vector<Item> ownItems_;
    std::string_view keys_;
    std::span<const Item> items_;
    std::shared_ptr<const CacheFile> file_;
};

}  // namespace wm::site
