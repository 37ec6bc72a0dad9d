#pragma once

#include <QByteArray>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace wm::site {

// A dictionary's ".index" file: one line per entry, "headword TAB offset TAB
// size", the numbers in base64 digits. Keeps the file's bytes and two sorted
// views of them: by exact headword and by folded (case-free) headword.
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

    std::size_t size() const { return entries_.size(); }
    const Entry& entry(std::uint32_t i) const { return entries_[i]; }
    std::string_view headword(std::uint32_t i) const;
    bool turkish() const { return turkish_; }

    // Entries whose headword equals `word` byte for byte, in file order.
    std::vector<std::uint32_t> exact(std::string_view word) const;
    // Entries whose folded headword equals the folded `word` (under this
    // index's rule, then under the other rule for the capital I).
    std::vector<std::uint32_t> folded(std::string_view word) const;
    // Up to `count` distinct headwords nearest to `word`, nearest first.
    std::vector<std::string> nearest(std::string_view word, std::size_t count) const;

    // Bytes held for this index (file text, entry table and sorted views).
    std::size_t memoryBytes() const;

    // Whether the entry is one of the file's own description records.
    bool isInfoRecord(std::uint32_t i) const;

private:
    // The folded view is built on the first look-up that needs it.
    void buildFolded() const;
    std::string_view foldedKey(std::uint32_t slot) const;
    std::vector<std::uint32_t> foldedRange(const std::string& key) const;

    QByteArray text_;
    bool turkish_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> byWord_;
    mutable std::once_flag foldedOnce_;
    mutable std::string foldedText_;
    struct Folded {
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t entry;
    };
    mutable std::vector<Folded> byFolded_;
};

}  // namespace wm::site
