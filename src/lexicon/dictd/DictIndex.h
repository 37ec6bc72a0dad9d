#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wm::site {

class CacheFile;

// A dictionary's ".index" file: one line per entry, "headword TAB offset TAB
// size", the numbers in base64 digits. Keeps the file's bytes and two sorted
// views of them: by exact headword and by folded (case-free) headword. The
// same tables can be written to a cache file and used from it as they lie
// there, mapped, with nothing parsed or sorted again.
class DictIndex {
public:
    struct Entry {
        std::uint32_t wordOffset;
        std::uint32_t wordLength;
        std::uint64_t dataOffset;
        std::uint32_t dataSize;
    };

    // Parses index text; damaged lines are skipped. `turkish` chooses how the
    // capital I folds (see FoldKey).
    DictIndex(QByteArray text, bool turkish);
    DictIndex(const DictIndex&) = delete;
    DictIndex& operator=(const DictIndex&) = delete;

    // The index held in a cache file's sections (see cacheSections), or
    // nothing when they do not fit together: every position in them is
    // checked against the bounds of the section it points into.
    static std::unique_ptr<DictIndex> FromCache(std::shared_ptr<const CacheFile> file, bool turkish);
    // The tables as the sections of a cache file (the folded view is built
    // first). Entry numbers stay as they are.
    std::vector<QByteArray> cacheSections() const;
    bool fromCache() const { return file_ != nullptr; }

    std::size_t size() const { return records_.size(); }
    Entry entry(std::uint32_t i) const;
    // The end of the furthest article in the text.
    std::uint64_t dataEnd() const { return dataEnd_; }
    std::string_view headword(std::uint32_t i) const;
    bool turkish() const { return turkish_; }

    // Entries whose headword equals `word` byte for byte, in file order.
    std::vector<std::uint32_t> exact(std::string_view word) const;
    // Entries whose folded headword equals the folded `word` (under this
    // index's rule, then under the other rule for the capital I).
    std::vector<std::uint32_t> folded(std::string_view word) const;
    // Up to `count` distinct headwords nearest to `word`, nearest first.
    std::vector<std::string> nearest(std::string_view word, std::size_t count) const;

    // Bytes held for this index in the heap (file text, entry table and
    // sorted views); a mapped cache file is not counted.
    std::size_t memoryBytes() const;

    // Whether the entry is one of the file's own description records.
    bool isInfoRecord(std::uint32_t i) const;

private:
    // One entry as stored, in memory and in the cache file alike (no
    // padding, so that the file's bytes are all written).
    struct Record {
        std::uint64_t dataOffset;
        std::uint32_t wordOffset;
        std::uint32_t wordLength;
        std::uint32_t dataSize;
        std::uint32_t unused;
    };
    struct Folded {
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t entry;
    };

    explicit DictIndex(bool turkish) : turkish_(turkish) {}
    // The folded view is built on the first look-up that needs it (an index
    // from a cache file has it already).
    void ensureFolded() const;
    void buildFolded() const;
    std::string_view foldedKey(std::uint32_t slot) const;
    std::vector<std::uint32_t> foldedRange(const std::string& key) const;

    bool turkish_;
    std::uint64_t dataEnd_ = 0;
    // What look-ups read: views of the tables below, or of the cache file.
    std::span<const Record> records_;
    std::string_view words_;
    std::span<const std::uint32_t> byWord_;
    mutable std::string_view foldedText_;
    mutable std::span<const Folded> byFolded_;

    // Built from the index text.
    QByteArray text_;
    std::vector<Record> ownRecords_;
    std::vector<std::uint32_t> ownByWord_;
    mutable std::once_flag foldedOnce_;
    mutable std::string ownFoldedText_;
    mutable std::vector<Folded> ownByFolded_;
    // Read from a cache file, kept mapped while the index lives.
    std::shared_ptr<const CacheFile> file_;
};

}  // namespace wm::site
