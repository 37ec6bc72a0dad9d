/*
 * Gives byte-range reads over a dictionary's text file, which Open maps into memory whole. Open
 * spots a gzip file by its first two bytes, and parseHeader turns the header's RA subfield into a
 * table of file offset and compressed size for each chunk. read then does one of three things: it
 * copies a plain file straight from the map, it inflates a gzip file without a chunk table once
 * into whole_, or it inflates only the chunks a range covers. That last path goes through chunk,
 * which keeps recently used chunks in a short list under mutex_.
 */
#include "lexicon/dictd/DictData.h"

#include <zlib.h>

#include <limits>

namespace wm::site {

namespace {

// This is the most entries cache_ keeps. With chunks of 65536 bytes, for example, it holds up to 1
// MiB of inflated text.
constexpr std::size_t kCachedChunks = 16;

// Inflates one chunk as a raw deflate stream: negative window bits mean no gzip or zlib header.
// The buffer starts at the expected size, or at four times the input plus 64 when none is given,
// and doubles whenever inflate fills it. It returns nothing for any zlib error other than a buffer
// error.
std::optional<QByteArray> InflateRaw(const uchar* data, std::size_t size, std::size_t expected)
{
    z_stream zs{};
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    QByteArray out;
    out.resize(static_cast<qsizetype>(expected > 0 ? expected : size * 4 + 64));
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    std::size_t produced = 0;
    int rc = Z_OK;
    while (true) {
        // A full buffer doubles before the next call, so inflate gets room. A chunk of exactly
        // chunkLength_ bytes fills the first buffer and comes here once.
        if (produced == static_cast<std::size_t>(out.size()))
            out.resize(out.size() * 2);
        zs.next_out = reinterpret_cast<Bytef*>(out.data()) + produced;
        zs.avail_out = static_cast<uInt>(out.size() - static_cast<qsizetype>(produced));
        rc = inflate(&zs, Z_SYNC_FLUSH);
        // total_out counts every byte produced since init, so it is the write position for the
        // next round.
        produced = zs.total_out;
        if (rc == Z_STREAM_END)
            break;
        // Dictzip chunks end on a sync flush, not at a stream end, so a buffer error with no input
        // left means the chunk is done.
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            break;  // chunk ends at a flush point
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            inflateEnd(&zs);
            return std::nullopt;
        }
        // With the input used up and room still free, the whole chunk is out.
        if (zs.avail_in == 0 && zs.avail_out > 0)
            break;
    }
    inflateEnd(&zs);
    out.resize(static_cast<qsizetype>(produced));
    return out;
}

}  // namespace

// A failed open or map yields nothing. An empty file stays unmapped with map_ null and is treated
// as plain.
std::unique_ptr<DictData> DictData::Open(const QString& path)
{
    std::unique_ptr<DictData> data(new DictData);
    data->file_.setFileName(path);
    if (!data->file_.open(QIODevice::ReadOnly))
        return nullptr;
    data->size_ = data->file_.size();
    if (data->size_ > 0) {
        data->map_ = data->file_.map(0, data->size_);
        if (!data->map_)
            return nullptr;
    }
    // Ten bytes is the fixed gzip header. A shorter file cannot hold one, so it is read as plain
    // text.
    data->compressed_ = data->size_ >= 10 && data->map_[0] == 0x1f && data->map_[1] == 0x8b;
    // A gzip header that fails to parse rejects the file. One without a chunk table is accepted
    // and inflated whole on the first read.
    if (data->compressed_ && !data->parseHeader())
        return nullptr;
    return data;
}

// Walks the optional header fields in gzip's order, checking each length against size_.
// chunkLength_ and chunks_ are filled only when the RA subfield gave a nonzero chunk length and at
// least one size; otherwise the file stays unchunked.
bool DictData::parseHeader()
{
    const uchar* p = map_;
    if (p[2] != 8)
        return false;  // deflate only
    const uchar flags = p[3];
    qint64 pos = 10;
    std::uint32_t chunkLength = 0;
    std::vector<std::uint32_t> sizes;
    if (flags & 0x04) {  // FEXTRA
        if (pos + 2 > size_)
            return false;
        // All lengths here are 16-bit little-endian: bytes 0x10, 0x01 give 272.
        const qint64 xlen = p[pos] | (p[pos + 1] << 8);
        pos += 2;
        const qint64 end = pos + xlen;
        if (end > size_)
            return false;
        while (pos + 4 <= end) {
            const uchar si1 = p[pos], si2 = p[pos + 1];
            const qint64 len = p[pos + 2] | (p[pos + 3] << 8);
            const qint64 field = pos + 4;
            if (field + len > end)
                return false;
            // The code skips the subfield's first two bytes, reads the chunk length at bytes 2–3
            // and the count at 4–5, then reads count sizes. For example, len 10 with count 2
            // passes, because 6 + 4 <= 10.
            if (si1 == 'R' && si2 == 'A' && len >= 6) {
                chunkLength = p[field + 2] | (p[field + 3] << 8);
                const std::uint32_t count = p[field + 4] | (p[field + 5] << 8);
                if (6 + 2 * static_cast<qint64>(count) > len)
                    return false;
                for (qint64 i = 0; i < count; ++i)
                    sizes.push_back(p[field + 6 + 2 * i] | (p[field + 7 + 2 * i] << 8));
            }
            pos = field + len;
        }
        // Skips any leftover bytes too few to hold a subfield header.
        pos = end;
    }
    // With no zero byte, the loop stops at size_ and the increment puts pos past it, which the
    // check below catches.
    auto skipZeroTerminated = [&] {
        while (pos < size_ && p[pos] != 0)
            ++pos;
        ++pos;
    };
    if (flags & 0x08)
        skipZeroTerminated();  // FNAME
    if (flags & 0x10)
        skipZeroTerminated();  // FCOMMENT
    if (flags & 0x02)
        pos += 2;  // FHCRC
    if (pos > size_)
        return false;
    // Chunks follow one another from the end of the header. With a header ending at 60 and sizes
    // 100 and 80, the chunks sit at 60 and 160. Each chunk must end inside the file.
    if (chunkLength > 0 && !sizes.empty()) {
        chunkLength_ = chunkLength;
        std::uint64_t offset = static_cast<std::uint64_t>(pos);
        for (std::uint32_t s : sizes) {
            if (offset + s > static_cast<std::uint64_t>(size_))
                return false;
            chunks_.emplace_back(offset, s);
            offset += s;
        }
    }
    return true;
}

std::uint64_t DictData::uncompressedSizeHint() const
{
    if (!compressed_)
        return static_cast<std::uint64_t>(size_);
    if (!isChunked())
        return std::numeric_limits<std::uint64_t>::max();
    // Assumes every chunk inflates to at most chunkLength_: 3 chunks of 65536 give 196608.
    return static_cast<std::uint64_t>(chunkLength_) * chunks_.size();
}

// Searches cache_ linearly. A hit is spliced to the front; a miss inflates the chunk, puts it at
// the front and drops the least recent entry once there are more than kCachedChunks. index must be
// below chunks_.size(), which read checks first.
std::optional<QByteArray> DictData::chunk(std::size_t index)
{
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->first == index) {
            cache_.splice(cache_.begin(), cache_, it);
            return cache_.front().second;
        }
    }
    const auto [offset, size] = chunks_[index];
    auto inflated = InflateRaw(map_ + offset, size, chunkLength_);
    if (!inflated)
        return std::nullopt;
    cache_.emplace_front(index, *inflated);
    if (cache_.size() > kCachedChunks)
        cache_.pop_back();
    return inflated;
}

std::optional<QByteArray> DictData::read(std::uint64_t offset, std::uint64_t size)
{
    // A zero size yields an empty array even when the offset lies past the end.
    if (size == 0)
        return QByteArray();
    if (offset + size < offset)
        return std::nullopt;  // the range wraps around
    if (!compressed_) {
        if (offset + size > static_cast<std::uint64_t>(size_))
            return std::nullopt;
        return QByteArray(reinterpret_cast<const char*>(map_ + offset), static_cast<qsizetype>(size));
    }
    // The lock guards whole_ and cache_, which the steps below change. Plain files are read above
    // without it.
    std::lock_guard lock(mutex_);
    if (!isChunked()) {
        if (!whole_) {
            // fromRawData wraps the map without copying. A failed inflate leaves whole_ empty
            // rather than unset, so it is not retried and later reads fail the bounds check.
            whole_ = InflateWholeGzip(QByteArray::fromRawData(reinterpret_cast<const char*>(map_), size_));
            if (!whole_)
                whole_ = QByteArray();
        }
        if (offset + size > static_cast<std::uint64_t>(whole_->size()))
            return std::nullopt;
        return whole_->mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(size));
    }
    // With chunkLength_ 1000, offset 1500 and size 1000, first is 1 and last is 2.
    const std::uint64_t first = offset / chunkLength_;
    const std::uint64_t last = (offset + size - 1) / chunkLength_;
    if (last >= chunks_.size())
        return std::nullopt;
    QByteArray out;
    // A damaged chunk table can promise far more text than there is: the
    // buffer grows with what is read, from a reasonable start.
    out.reserve(static_cast<qsizetype>(std::min<std::uint64_t>(size, 1 << 20)));
    for (std::uint64_t i = first; i <= last; ++i) {
        auto piece = chunk(static_cast<std::size_t>(i));
        if (!piece)
            return std::nullopt;
        const std::uint64_t chunkStart = i * chunkLength_;
        // Only the first chunk is entered part-way: in the example, from is 500 in chunk 1 and 0
        // in chunk 2.
        const std::uint64_t from = offset > chunkStart ? offset - chunkStart : 0;
        // want is the absolute end of the part taken from this chunk: 2000 in chunk 1 (the chunk's
        // end) and 2500 in chunk 2.
        const std::uint64_t want = std::min<std::uint64_t>(offset + size, chunkStart + piece->size());
        if (want <= chunkStart + from)
            return std::nullopt;  // text shorter than the index says
        out.append(piece->constData() + from, static_cast<qsizetype>(want - chunkStart - from));
    }
    // A chunk that inflates shorter than chunkLength_ leaves out short of size, and the read fails
    // rather than returning less.
    if (static_cast<std::uint64_t>(out.size()) != size)
        return std::nullopt;
    return out;
}

// MAX_WBITS + 16 makes zlib expect a gzip header and trailer. The buffer starts at four times the
// input, at least 4096, and doubles when it fills. Input that ends before the stream end gives a
// buffer error and so returns nothing.
std::optional<QByteArray> InflateWholeGzip(const QByteArray& gzipBytes)
{
    z_stream zs{};
    if (inflateInit2(&zs, MAX_WBITS + 16) != Z_OK)
        return std::nullopt;
    QByteArray out;
    out.resize(std::max<qsizetype>(gzipBytes.size() * 4, 4096));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzipBytes.constData()));
    zs.avail_in = static_cast<uInt>(gzipBytes.size());
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (zs.total_out == static_cast<uLong>(out.size()))
            out.resize(out.size() * 2);
        zs.next_out = reinterpret_cast<Bytef*>(out.data()) + zs.total_out;
        zs.avail_out = static_cast<uInt>(out.size() - static_cast<qsizetype>(zs.total_out));
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            return std::nullopt;
        }
    }
    out.resize(static_cast<qsizetype>(zs.total_out));
    inflateEnd(&zs);
    return out;
}

}  // namespace wm::site
