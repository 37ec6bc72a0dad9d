// A dictionary's ".index" text: any bytes give an index whose entries lie
// inside the text, and the look-ups answer without fault.
#include "FuzzCheck.h"
#include "lexicon/dictd/DictIndex.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool turkish = data[0] & 1;
    const QByteArray text(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const wm::site::DictIndex index(text, turkish);
    for (std::uint32_t i = 0; i < index.size(); ++i) {
        const auto& e = index.entry(i);
        FUZZ_CHECK(std::uint64_t(e.wordOffset) + e.wordLength <= std::uint64_t(text.size()));
        FUZZ_CHECK(!index.headword(i).empty());
    }
    // The words looked up: the first headword, and the first bytes of the text.
    std::string word = index.size() > 0 ? std::string(index.headword(0)) : std::string();
    const std::string start(text.constData(), static_cast<std::size_t>(std::min<qsizetype>(text.size(), 12)));
    for (const std::string& w : {word, start, std::string("I"), std::string()}) {
        for (std::uint32_t hit : index.exact(w))
            FUZZ_CHECK(index.headword(hit) == w);
        for (std::uint32_t hit : index.folded(w))
            FUZZ_CHECK(hit < index.size());
        FUZZ_CHECK(index.nearest(w, 5).size() <= 5);
    }
    (void)index.memoryBytes();
    return 0;
}
