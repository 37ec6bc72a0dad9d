#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace wm::site {

// Random access to a dictionary's text: a dictzip file (gzip whose extra
// field lists independently deflated chunks) inflates only the chunks a read
// touches; a plain ".dict" file is read as it is. A gzip file without the
// chunk table is inflated once, on the first read.
class DictData {
public:
    // Opens `path`; nothing when the file is missing or not a dictionary file.
    static std::unique_ptr<DictData> Open(const QString& path);

    // `size` bytes of the uncompressed text from `offset`; nothing when the
    // range lies outside the text or the file is damaged. Thread-safe.
    std::optional<QByteArray> read(std::uint64_t offset, std::uint64_t size);

    bool isChunked() const { return chunkLength_ > 0; }
    // No read beyond this many bytes can succeed: the size of a plain file,
    // all chunks at their full length for dictzip, and the largest number for
    // a gzip file without a chunk table (its size is known only once inflated).
    std::uint64_t uncompressedSizeHint() const;

private:
    DictData() = default;
    bool parseHeader();
    std::optional<QByteArray> chunk(std::size_t index);  // caller holds mutex_

    QFile file_;
    const uchar* map_ = nullptr;
    qint64 size_ = 0;
    bool compressed_ = false;
    std::uint32_t chunkLength_ = 0;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> chunks_;  // file offset, compressed size
    std::mutex mutex_;
    std::list<std::pair<std::size_t, QByteArray>> cache_;  // most recent first
    std::optional<QByteArray> whole_;                      // plain gzip only
};

// Inflates a whole gzip or dictzip file (for checks and tools, not look-ups).
std::optional<QByteArray> InflateWholeGzip(const QByteArray& gzipBytes);

}  // namespace wm::site
