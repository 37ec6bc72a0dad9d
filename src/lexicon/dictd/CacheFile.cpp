/*
 * Writes and checks cache files. Compose lays out a header, the source identity and an offset
 * table, then the sections on 8-byte boundaries, and seals them with a checksum over everything
 * after the header; Write stores the result atomically. Open maps a file read-only and FromBytes
 * copies bytes into aligned memory. Both hand the bytes to parse, which accepts them only when
 * every header field, every bound and the checksum agree, and then keeps views into them as the
 * sections. Those views point into the mapping or the copy, so they are valid only while the
 * CacheFile that owns them lives.
 */
#include "lexicon/dictd/CacheFile.h"

#include "core/AtomicWrite.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace wm::site {

namespace {

// Layout of the header (native byte order: the files never leave the machine):
//   0 magic, 8 format version, 12 kind, 16 file size, 24 checksum,
//   32 identity length, 36 section count; then the identity, padded to 8,
//   then per section its offset and length (8 bytes each), then the sections.
constexpr char kMagic[8] = {'W', 'M', 'D', 'C', 'A', 'C', 'H', 'E'};
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::uint32_t kMaxSections = 16;

// Rounds up to a multiple of 8: 13 becomes 16, and 16 stays 16.
std::size_t padded(std::size_t n)
{
    return (n + 7) & ~std::size_t{7};
}

// Uses memcpy rather than a pointer cast, so a field can be read at any offset without alignment
// concerns.
template <typename T>
T readAt(const char* data, std::size_t at)
{
    T value;
    std::memcpy(&value, data + at, sizeof value);
    return value;
}

template <typename T>
void putAt(QByteArray& bytes, std::size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

}  // namespace

std::uint64_t CacheFile::Checksum(const char* bytes, std::size_t size)
{
    // Four independent lanes of multiply and exclusive-or, so that a start
    // checks tens of megabytes in a few milliseconds. Each step is a
    // bijection of the lane, so any one changed word changes the result.
    constexpr std::uint64_t kMultipliers[4] = {0xff51afd7ed558ccdULL, 0xc4ceb9fe1a85ec53ULL, 0x9e3779b97f4a7c15ULL,
                                               0xd6e8feb86659fd93ULL};
    std::uint64_t lanes[4] = {0x243f6a8885a308d3ULL, 0x13198a2e03707344ULL, 0xa4093822299f31d0ULL, 0x082efa98ec4e6c89ULL};
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        for (std::size_t k = 0; k < 4; ++k) {
            std::uint64_t word;
            std::memcpy(&word, bytes + at + 8 * k, 8);
            lanes[k] = (lanes[k] ^ word) * kMultipliers[k];
        }
    }
    // After the 32-byte blocks at most three words remain, so k stays within the four lanes. A
    // last partial word is zero-filled, and mixing in the size below tells that padding apart from
    // real zero bytes.
    for (int k = 0; at < size; at += 8, ++k) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, std::min<std::size_t>(8, size - at));
        lanes[k] = (lanes[k] ^ word) * kMultipliers[k];
    }
    std::uint64_t sum = size;
    for (int k = 0; k < 4; ++k) {
        sum = (sum ^ lanes[k] ^ (lanes[k] >> 31)) * kMultipliers[(k + 1) % 4];
        sum ^= sum >> 29;
    }
    return sum;
}

bool CacheFile::parse(const char* data, std::size_t size, Kind kind, const QByteArray& identity)
{
    // The checks run cheapest first and each one guards the next: header fields, then that the
    // identity fits, then that the section table fits, and the full checksum last.
    if (size < kHeaderSize || std::memcmp(data, kMagic, sizeof kMagic) != 0)
        return false;
    if (readAt<std::uint32_t>(data, 8) != kFormatVersion || readAt<std::uint32_t>(data, 12) != std::uint32_t(kind))
        return false;
    if (readAt<std::uint64_t>(data, 16) != size)
        return false;
    const std::size_t identityLength = readAt<std::uint32_t>(data, 32);
    const std::size_t count = readAt<std::uint32_t>(data, 36);
    if (count > kMaxSections || identityLength != std::size_t(identity.size()) ||
        size - kHeaderSize < padded(identityLength))
        return false;
    if (std::memcmp(data + kHeaderSize, identity.constData(), identityLength) != 0)
        return false;
    const std::size_t table = kHeaderSize + padded(identityLength);
    // Makes sure the 16-byte entries for count sections fit after the identity.
    if ((size - table) / 16 < count)
        return false;
    const std::size_t body = table + count * 16;
    std::vector<QByteArrayView> sections;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t offset = readAt<std::uint64_t>(data, table + i * 16);
        const std::uint64_t length = readAt<std::uint64_t>(data, table + i * 16 + 8);
        // Each section must start after the table, on an 8-byte boundary, and end inside the file.
        // Comparing length with size - offset means the sum offset + length is never formed.
        if (offset < body || offset % 8 != 0 || offset > size || length > size - offset)
            return false;
        sections.emplace_back(data + offset, qsizetype(length));
    }
    // The checksum field sits inside the header, outside the bytes it covers.
    if (readAt<std::uint64_t>(data, kChecksumOffset) != Checksum(data + kHeaderSize, size - kHeaderSize))
        return false;
    // sections_ is set only on success, so a rejected file leaves the object unchanged.
    sections_ = std::move(sections);
    return true;
}

CacheFile::~CacheFile()
{
    if (map_)
        ::munmap(map_, mapSize_);
}

std::shared_ptr<const CacheFile> CacheFile::Open(const QString& path, Kind kind, const QByteArray& identity)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    // Built with new because the constructor is private. On any failure below, the shared_ptr's
    // destructor unmaps whatever was mapped.
    std::shared_ptr<CacheFile> cache(new CacheFile);
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= off_t(kHeaderSize)) {
        // Populated at once: the checksum reads every page anyway, and one
        // call is cheaper than a fault per page.
        void* map = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
        if (map != MAP_FAILED) {
            cache->map_ = map;
            cache->mapSize_ = std::size_t(info.st_size);
        }
    }
    ::close(fd);
    // The descriptor is already closed here; the mapping stays valid after close.
    if (!cache->map_ || !cache->parse(static_cast<const char*>(cache->map_), cache->mapSize_, kind, identity))
        return nullptr;
    return cache;
}

void CacheFile::ReleasePages() const
{
    // On a read-only shared file mapping this drops the process's pages. Later reads fault them
    // back in from the file, so section views stay valid.
    if (map_)
        ::madvise(map_, mapSize_, MADV_DONTNEED);
}

std::shared_ptr<const CacheFile> CacheFile::FromBytes(QByteArrayView bytes, Kind kind, const QByteArray& identity)
{
    std::shared_ptr<CacheFile> cache(new CacheFile);
    // A vector of 64-bit words guarantees the 8-byte alignment that the section offsets rely on.
    // Only the original size is passed to parse, not the padded size.
    cache->copy_.resize(padded(std::size_t(bytes.size())) / 8);
    if (!bytes.isEmpty())
        std::memcpy(cache->copy_.data(), bytes.data(), std::size_t(bytes.size()));
    if (!cache->parse(reinterpret_cast<const char*>(cache->copy_.data()), std::size_t(bytes.size()), kind, identity))
        return nullptr;
    return cache;
}

QByteArray CacheFile::Compose(Kind kind, const QByteArray& identity, const std::vector<QByteArray>& sections)
{
    const std::size_t table = kHeaderSize + padded(std::size_t(identity.size()));
    std::size_t size = table + sections.size() * 16;
    for (const QByteArray& s : sections)
        size += padded(std::size_t(s.size()));
    // The array is zero-filled, so the padding after the identity and after each section is zero
    // and the checksum comes out the same every time.
    QByteArray bytes(qsizetype(size), '\0');
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    putAt<std::uint32_t>(bytes, 8, kFormatVersion);
    putAt<std::uint32_t>(bytes, 12, std::uint32_t(kind));
    putAt<std::uint64_t>(bytes, 16, size);
    putAt<std::uint32_t>(bytes, 32, std::uint32_t(identity.size()));
    putAt<std::uint32_t>(bytes, 36, std::uint32_t(sections.size()));
    std::memcpy(bytes.data() + kHeaderSize, identity.constData(), std::size_t(identity.size()));
    // The table is already a multiple of 8 and each section is padded, so every section offset is
    // a multiple of 8 as well.
    std::size_t at = table + sections.size() * 16;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        putAt<std::uint64_t>(bytes, table + i * 16, at);
        putAt<std::uint64_t>(bytes, table + i * 16 + 8, std::uint64_t(sections[i].size()));
        std::memcpy(bytes.data() + at, sections[i].constData(), std::size_t(sections[i].size()));
        at += padded(std::size_t(sections[i].size()));
    }
    // The checksum is written last, once every byte it covers is in place.
    putAt<std::uint64_t>(bytes, kChecksumOffset, Checksum(bytes.constData() + kHeaderSize, size - kHeaderSize));
    return bytes;
}

bool CacheFile::Write(const QString& path, Kind kind, const QByteArray& identity, const std::vector<QByteArray>& sections)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // A reader sees the old file or the whole new one, never a part: the
    // bytes go to a temporary file in the same folder, renamed when complete.
    // Two programs writing at once each rename their own complete file.
    return WriteFileAtomically(path, Compose(kind, identity, sections));
}

QByteArray SourceIdentity(const QStringList& paths, const QByteArray& build)
{
    // After build, each source adds a line "\n<path>\t<size>\t<seconds>.<nanoseconds>\t<inode>". A
    // change to any source's size, time or file number therefore changes the identity, and an
    // older cache file no longer matches.
    QByteArray identity = build;
    for (const QString& path : paths) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        struct stat info {};
        // If any one source cannot be examined, the whole identity comes out empty.
        if (::stat(QFile::encodeName(absolute).constData(), &info) != 0)
            return {};
        identity += '\n' + QFile::encodeName(absolute) + '\t' + QByteArray::number(qint64(info.st_size)) + '\t' +
                    QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.' +
                    QByteArray::number(qint64(info.st_mtim.tv_nsec)) + '\t' + QByteArray::number(quint64(info.st_ino));
    }
    return identity;
}

QString DefaultDictionaryCacheFolder()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is ignored, as the XDG base directory rules require.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/wordmere");
}

}  // namespace wm::site
