/*
 * Parses a dictd index's lines into fixed-size records that point into the kept text, and sorts
 * the entry numbers by headword bytes. A second view, sorted by fold key, is built once on demand
 * by ensureFolded and serves folded look-ups and nearest-word suggestions. cacheSections lays
 * these tables out as five byte sections. FromCache points the same spans at a mapped cache file
 * after bounds checks, so look-ups read records_, words_, byWord_, foldedText_ and byFolded_ the
 * same way in both cases.
 */
#include "lexicon/dictd/DictIndex.h"

#include "lexicon/dictd/Base64Number.h"
#include "lexicon/dictd/CacheFile.h"
#include "lexicon/dictd/Fold.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>

namespace wm::site {

namespace {

// Counts the shared leading bytes: "abc" and "abd" give 2.
std::size_t CommonPrefix(std::string_view a, std::string_view b)
{
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

// Levenshtein distance over bytes using one rolling row. diag holds the previous row's value at
// j-1 before that value is overwritten. "cat" and "cut" give 1.
std::size_t EditDistance(std::string_view a, std::string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// Where an article ends; the largest number when that lies beyond counting.
std::uint64_t articleEnd(std::uint64_t offset, std::uint64_t size)
{
    // Offset 2^64-10 with size 20 gives the maximum instead of wrapping to 9, so such a record
    // still exceeds any text size.
    return offset > ~std::uint64_t{0} - size ? ~std::uint64_t{0} : offset + size;
}

}  // namespace

// Each kept line becomes a Record. Its wordOffset is the line's start in text_, and its wordLength
// is the position of the first tab. Lines without two tabs, with an empty headword, with numbers
// that do not decode, or with a size over 32 bits are skipped. Entry numbers are positions in
// ownRecords_, so they follow file order among the kept lines.
DictIndex::DictIndex(QByteArray text, bool turkish) : turkish_(turkish), text_(std::move(text))
{
    const char* base = text_.constData();
    const std::size_t total = static_cast<std::size_t>(text_.size());
    // Reserves room for about one record per 24 bytes of text; shrink_to_fit trims the rest
    // afterwards.
    ownRecords_.reserve(total / 24);
    std::size_t pos = 0;
    while (pos < total) {
        const char* lineStart = base + pos;
        const char* nl = static_cast<const char*>(memchr(lineStart, '\n', total - pos));
        const std::size_t lineLength = nl ? static_cast<std::size_t>(nl - lineStart) : total - pos;
        std::string_view line(lineStart, lineLength);
        // Steps past the newline. On a last line without one, pos lands one past total, which
        // still ends the loop.
        pos += lineLength + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t tab1 = line.find('\t');
        if (tab1 == std::string_view::npos || tab1 == 0)
            continue;
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos)
            continue;
        std::string_view sizeField = line.substr(tab2 + 1);
        const std::size_t tab3 = sizeField.find('\t');  // some indexes carry a fourth column
        if (tab3 != std::string_view::npos)
            sizeField = sizeField.substr(0, tab3);
        const auto offset = DecodeBase64Number(line.substr(tab1 + 1, tab2 - tab1 - 1));
        const auto size = DecodeBase64Number(sizeField);
        if (!offset || !size || *size > 0xFFFFFFFFu)
            continue;
        ownRecords_.push_back(Record{*offset, static_cast<std::uint32_t>(lineStart - base), static_cast<std::uint32_t>(tab1),
                                     static_cast<std::uint32_t>(*size), 0});
        dataEnd_ = std::max(dataEnd_, articleEnd(*offset, *size));
    }
    ownRecords_.shrink_to_fit();
    // The spans are set only once ownRecords_ has stopped growing, since push_back may move its
    // storage.
    records_ = ownRecords_;
    words_ = std::string_view(base, total);

    ownByWord_.resize(ownRecords_.size());
    for (std::uint32_t i = 0; i < ownRecords_.size(); ++i)
        ownByWord_[i] = i;
    // Equal headwords are ordered by entry number, so the sort result does not depend on how
    // std::sort handles ties.
    std::sort(ownByWord_.begin(), ownByWord_.end(), [this](std::uint32_t a, std::uint32_t b) {
        const int c = headword(a).compare(headword(b));
        return c != 0 ? c < 0 : a < b;
    });
    byWord_ = ownByWord_;
}

namespace {

// Cache file sections, in this order.
enum Section : std::size_t { Records, Words, ByWord, FoldedText, ByFolded, SectionCount };

template <typename T>
QByteArray tableBytes(std::span<const T> items)
{
    return QByteArray(reinterpret_cast<const char*>(items.data()), static_cast<qsizetype>(items.size_bytes()));
}

// Views the bytes as T items in place. A size that is not a whole number of items, or a start not
// aligned for T, yields nothing.
template <typename T>
std::optional<std::span<const T>> tableItems(QByteArrayView bytes)
{
    if (bytes.size() % static_cast<qsizetype>(sizeof(T)) != 0 ||
        reinterpret_cast<std::uintptr_t>(bytes.data()) % alignof(T) != 0)
        return std::nullopt;
    return std::span<const T>(reinterpret_cast<const T*>(bytes.data()), static_cast<std::size_t>(bytes.size()) / sizeof(T));
}

}  // namespace

// Works on a copy of the records so that wordOffset can be rewritten to point into a compact words
// section holding only headwords back to back. For example, "a" and "be" get offsets 0 and 1 in
// "abe". The sorted views hold entry numbers and folded-text positions, which stay valid
// unchanged.
std::vector<QByteArray> DictIndex::cacheSections() const
{
    // The folded tables must exist before they are written.
    ensureFolded();
    // Only the headwords are kept, not the whole lines.
    std::vector<Record> records(records_.begin(), records_.end());
    QByteArray words;
    for (Record& r : records) {
        const std::string_view word = words_.substr(r.wordOffset, r.wordLength);
        r.wordOffset = static_cast<std::uint32_t>(words.size());
        words.append(word.data(), static_cast<qsizetype>(word.size()));
    }
    std::vector<QByteArray> sections(SectionCount);
    sections[Records] = tableBytes(std::span<const Record>(records));
    sections[Words] = words;
    sections[ByWord] = tableBytes(byWord_);
    sections[FoldedText] = QByteArray(foldedText_.data(), static_cast<qsizetype>(foldedText_.size()));
    sections[ByFolded] = tableBytes(byFolded_);
    return sections;
}

// The section count must match, every table must hold one item per record, each headword and fold
// key must lie inside its section, and every entry number must be below the record count. Any
// mismatch yields nothing.
std::unique_ptr<DictIndex> DictIndex::FromCache(std::shared_ptr<const CacheFile> file, bool turkish)
{
    if (!file || file->sectionCount() != SectionCount)
        return nullptr;
    const auto records = tableItems<Record>(file->section(Records));
    const auto byWord = tableItems<std::uint32_t>(file->section(ByWord));
    const auto byFolded = tableItems<Folded>(file->section(ByFolded));
    const QByteArrayView words = file->section(Words);
    const QByteArrayView foldedText = file->section(FoldedText);
    if (!records || !byWord || !byFolded || records->size() > 0xFFFFFFFFu || byWord->size() != records->size() ||
        byFolded->size() != records->size())
        return nullptr;
    const std::size_t count = records->size();
    std::unique_ptr<DictIndex> index(new DictIndex(turkish));
    for (const Record& r : *records) {
        // Compares the length with the room left after the offset, so the sum cannot overflow.
        if (r.wordLength == 0 || r.wordOffset > std::size_t(words.size()) ||
            r.wordLength > std::size_t(words.size()) - r.wordOffset)
            return nullptr;
        index->dataEnd_ = std::max(index->dataEnd_, articleEnd(r.dataOffset, r.dataSize));
    }
    for (std::uint32_t e : *byWord)
        if (e >= count)
            return nullptr;
    for (const Folded& f : *byFolded)
        if (f.entry >= count || f.offset > std::size_t(foldedText.size()) ||
            f.length > std::size_t(foldedText.size()) - f.offset)
            return nullptr;
    index->records_ = *records;
    index->words_ = std::string_view(words.data(), static_cast<std::size_t>(words.size()));
    index->byWord_ = *byWord;
    index->foldedText_ = std::string_view(foldedText.data(), static_cast<std::size_t>(foldedText.size()));
    index->byFolded_ = *byFolded;
    file->ReleasePages();
    // file_ keeps the mapping alive while the spans point into it.
    index->file_ = std::move(file);
    // An empty call marks the once flag as done, so ensureFolded does not build over the folded
    // view read from the cache.
    std::call_once(index->foldedOnce_, [] {});
    return index;
}

DictIndex::Entry DictIndex::entry(std::uint32_t i) const
{
    const Record& r = records_[i];
    return Entry{r.wordOffset, r.wordLength, r.dataOffset, r.dataSize};
}

// When several threads call this, buildFolded runs once and the others wait for it; the members it
// fills are mutable so const look-ups can trigger it.
void DictIndex::ensureFolded() const
{
    std::call_once(foldedOnce_, [this] { buildFolded(); });
}

// Appends each headword's fold key to one string and records its place. The views are set only
// after the string has stopped growing. The sort orders by key bytes, then by entry number.
void DictIndex::buildFolded() const
{
    ownByFolded_.reserve(records_.size());
    ownFoldedText_.reserve(words_.size() / 2);  // headwords are about half the text
    for (std::uint32_t i = 0; i < records_.size(); ++i) {
        const std::size_t start = ownFoldedText_.size();
        AppendFoldKey(headword(i), turkish_, ownFoldedText_);
        ownByFolded_.push_back(
            Folded{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(ownFoldedText_.size() - start), i});
    }
    foldedText_ = ownFoldedText_;
    std::sort(ownByFolded_.begin(), ownByFolded_.end(), [this](const Folded& a, const Folded& b) {
        const int c = foldedText_.substr(a.offset, a.length).compare(foldedText_.substr(b.offset, b.length));
        return c != 0 ? c < 0 : a.entry < b.entry;
    });
    byFolded_ = ownByFolded_;
}

std::string_view DictIndex::headword(std::uint32_t i) const
{
    const Record& r = records_[i];
    return words_.substr(r.wordOffset, r.wordLength);
}

std::string_view DictIndex::foldedKey(std::uint32_t slot) const
{
    const Folded& f = byFolded_[slot];
    return foldedText_.substr(f.offset, f.length);
}

bool DictIndex::isInfoRecord(std::uint32_t i) const
{
    const std::string_view w = headword(i);
    return w.starts_with("00database") || w.starts_with("00-database");
}

// Finds the first equal headword with lower_bound, then walks while headwords stay equal. The
// result is re-sorted by entry number, which is file order.
std::vector<std::uint32_t> DictIndex::exact(std::string_view word) const
{
    auto lo = std::lower_bound(byWord_.begin(), byWord_.end(), word,
                               [this](std::uint32_t i, std::string_view w) { return headword(i) < w; });
    std::vector<std::uint32_t> out;
    for (auto it = lo; it != byWord_.end() && headword(*it) == word; ++it)
        out.push_back(*it);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::uint32_t> DictIndex::foldedRange(const std::string& key) const
{
    ensureFolded();
    auto lo =
        std::lower_bound(byFolded_.begin(), byFolded_.end(), std::string_view(key),
                         [this](const Folded& f, std::string_view k) { return foldedText_.substr(f.offset, f.length) < k; });
    std::vector<std::uint32_t> out;
    for (auto it = lo; it != byFolded_.end(); ++it) {
        if (foldedText_.substr(it->offset, it->length) != key)
            break;
        out.push_back(it->entry);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::uint32_t> DictIndex::folded(std::string_view word) const
{
    auto out = foldedRange(FoldKey(word, turkish_));
    if (out.empty())
        out = foldedRange(FoldKey(word, !turkish_));
    return out;
}

// Finds where the folded word would sit in byFolded_ and scores the slots around it, up to 150 on
// each side and clipped to the table. Description records and repeated headwords are skipped. The
// rest are ranked by edit distance between fold keys, then by longer common prefix; the stable
// sort leaves slot order to settle any remaining ties.
std::vector<std::string> DictIndex::nearest(std::string_view word, std::size_t count) const
{
    ensureFolded();
    if (byFolded_.empty() || count == 0)
        return {};
    const std::string key = FoldKey(word, turkish_);
    auto lo =
        std::lower_bound(byFolded_.begin(), byFolded_.end(), std::string_view(key),
                         [this](const Folded& f, std::string_view k) { return foldedText_.substr(f.offset, f.length) < k; });
    const std::ptrdiff_t at = lo - byFolded_.begin();
    const std::ptrdiff_t window = 150;
    struct Candidate {
        std::size_t prefix;
        std::size_t distance;
        std::string word;
    };
    std::vector<Candidate> candidates;
    std::set<std::string> seen;
    for (std::ptrdiff_t s = std::max<std::ptrdiff_t>(0, at - window);
         s < std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(byFolded_.size()), at + window); ++s) {
        const std::uint32_t e = byFolded_[static_cast<std::size_t>(s)].entry;
        if (isInfoRecord(e))
            continue;
        std::string w(headword(e));
        // Only the first slot of a headword counts; another entry with the same headword is
        // dropped.
        if (!seen.insert(w).second)
            continue;
        const std::string_view k = foldedKey(static_cast<std::uint32_t>(s));
        candidates.push_back({CommonPrefix(k, key), EditDistance(k, key), std::move(w)});
    }
    // For the key "hous", "house" (distance 1, prefix 4) ranks before "hose" (distance 1, prefix
    // 2).
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return a.prefix > b.prefix;
    });
    std::vector<std::string> out;
    for (auto& c : candidates) {
        if (out.size() == count)
            break;
        out.push_back(std::move(c.word));
    }
    return out;
}

// An index from a cache file owns none of these buffers, so its count is near zero.
std::size_t DictIndex::memoryBytes() const
{
    return static_cast<std::size_t>(text_.capacity()) + ownRecords_.capacity() * sizeof(Record) +
           ownByWord_.capacity() * sizeof(std::uint32_t) + ownFoldedText_.capacity() +
           ownByFolded_.capacity() * sizeof(Folded);
}

}  // namespace wm::site
