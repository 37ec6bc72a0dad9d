// A dictionary's text file (".dict.dz", dictzip: gzip with a table of
// independently deflated chunks; a plain gzip; or plain text): any bytes open
// or are refused, and every read answers exactly the bytes asked for or
// nothing.
#include "FuzzCheck.h"
#include "lexicon/dictd/DictData.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The reader maps a file, so each input is written to one first.
QString ScratchFile()
{
    static const QString path = [] {
        const char* dir = std::getenv("TMPDIR");
        return QString::fromLocal8Bit(dir && *dir ? dir : "/tmp") + QStringLiteral("/wordmere-fuzz-dictdata-") +
               QString::number(::getpid()) + QStringLiteral(".dict.dz");
    }();
    return path;
}

std::uint64_t Number(const std::uint8_t* data, std::size_t size, std::size_t at)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = v << 8 | (at + i < size ? data[at + i] : 0);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)wm::site::InflateWholeGzip(bytes);

    {
        QFile file(ScratchFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(bytes);
    }
    auto dict = wm::site::DictData::Open(ScratchFile());
    if (dict) {
        const std::uint64_t hint = dict->uncompressedSizeHint();
        // Reads near the start and the end of the text, and at places the
        // input's last bytes name.
        const std::pair<std::uint64_t, std::uint64_t> reads[] = {
            {0, 1},
            {0, 64},
            {hint > 0 ? hint - 1 : 0, 1},
            {hint / 2, 100},
            {hint, 1},
            {0, hint},
            {Number(data, size, size > 8 ? size - 8 : 0) % (hint + 2), Number(data, size, size > 4 ? size - 4 : 0) % 70000},
            {~std::uint64_t(0) - 3, 10}};
        for (const auto& [offset, length] : reads) {
            const auto got = dict->read(offset, length);
            if (got)
                FUZZ_CHECK(std::uint64_t(got->size()) == length);
        }
    }
    QFile::remove(ScratchFile());
    return 0;
}
