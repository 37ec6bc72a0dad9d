// A dictionaries' cache file read from untrusted bytes: the reader takes it
// or refuses it, and an index or reverse table taken from it answers
// without fault, every position inside its bytes.
//
// The first byte chooses: bit 0 the kind (index, reverse table), bit 1
// Turkish folding, bit 2 whether the header's size and checksum are set
// right first, so that inputs reach the tables behind them.
#include "FuzzCheck.h"
#include "lexicon/dictd/CacheFile.h"
#include "lexicon/dictd/DictIndex.h"
#include "lexicon/dictd/ReverseTable.h"

#include <cstdint>
#include <cstring>

using wm::site::CacheFile;

namespace {

constexpr std::size_t kEntries = 64;  // the index a reverse table is checked against

bool inside(std::string_view part, const CacheFile& file)
{
    for (std::size_t s = 0; s < file.sectionCount(); ++s) {
        const QByteArrayView section = file.section(s);
        if (part.data() >= section.data() && part.data() + part.size() <= section.data() + section.size())
            return true;
    }
    return part.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if ((flags & 4) && std::size_t(bytes.size()) >= CacheFile::kHeaderSize) {
        const std::uint64_t total = std::uint64_t(bytes.size());
        std::memcpy(bytes.data() + 16, &total, 8);
        const std::uint64_t sum = CacheFile::Checksum(bytes.constData() + CacheFile::kHeaderSize,
                                                      std::size_t(bytes.size()) - CacheFile::kHeaderSize);
        std::memcpy(bytes.data() + CacheFile::kChecksumOffset, &sum, 8);
    }
    const bool reverse = flags & 1;
    const QByteArray identity = "fuzz";
    const auto file = CacheFile::FromBytes(bytes, reverse ? CacheFile::Kind::Reverse : CacheFile::Kind::Index, identity);
    if (!file)
        return 0;
    for (std::size_t s = 0; s < file->sectionCount(); ++s)
        FUZZ_CHECK(file->section(s).size() <= bytes.size());

    const std::string words[] = {"", "I", "ev", "ışık", "İstanbul", std::string(bytes.constData(), 6)};
    if (reverse) {
        const auto table = wm::site::ReverseTable::FromCache(file, kEntries);
        if (!table)
            return 0;
        for (const std::string& w : words)
            for (std::uint32_t e : table->find(w))
                FUZZ_CHECK(e < kEntries);
        return 0;
    }
    const auto index = wm::site::DictIndex::FromCache(file, flags & 2);
    if (!index)
        return 0;
    for (std::uint32_t i = 0; i < index->size(); ++i) {
        FUZZ_CHECK(!index->headword(i).empty());
        FUZZ_CHECK(inside(index->headword(i), *file));
        const auto e = index->entry(i);
        FUZZ_CHECK(e.dataOffset + e.dataSize <= index->dataEnd() || e.dataOffset + e.dataSize < e.dataOffset);
    }
    std::vector<std::string> asked(std::begin(words), std::end(words));
    if (index->size() > 0)
        asked.emplace_back(index->headword(0));
    for (const std::string& w : asked) {
        for (std::uint32_t hit : index->exact(w))
            FUZZ_CHECK(index->headword(hit) == w);
        for (std::uint32_t hit : index->folded(w))
            FUZZ_CHECK(hit < index->size());
        FUZZ_CHECK(index->nearest(w, 5).size() <= 5);
    }
    // What it would write again reads back as the same index.
    const auto again = wm::site::DictIndex::FromCache(
        CacheFile::FromBytes(CacheFile::Compose(CacheFile::Kind::Index, identity, index->cacheSections()),
                             CacheFile::Kind::Index, identity),
        flags & 2);
    FUZZ_CHECK(again && again->size() == index->size());
    return 0;
}
