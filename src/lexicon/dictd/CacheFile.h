#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace wm::site {

// A file the dictionaries keep beside their sources so that the next start
// reads what the last one built: a header with the file's kind, the format
// version and the identity of its sources (see SourceIdentity), then
// sections of bytes, each starting on an 8-byte boundary. A file is used
// only when its header, bounds and checksum hold and its identity is the
// one asked for; anything else reads as no file. Opened files are mapped,
// not read.
class CacheFile {
public:
    enum class Kind : std::uint32_t { Index = 1, Reverse = 2 };

    // The file at `path` mapped into memory, or nothing when it is missing,
    // damaged, of another kind or version, or built from other sources.
    static std::shared_ptr<const CacheFile> Open(const QString& path, Kind kind, const QByteArray& identity);
    // The same checks over bytes in memory (copied).
    static std::shared_ptr<const CacheFile> FromBytes(QByteArrayView bytes, Kind kind, const QByteArray& identity);
    ~CacheFile();
    CacheFile(const CacheFile&) = delete;
    CacheFile& operator=(const CacheFile&) = delete;

    // The whole file's bytes for `sections`.
    static QByteArray Compose(Kind kind, const QByteArray& identity, const std::vector<QByteArray>& sections);
    // Writes a composed file atomically (a temporary file renamed over
    // `path`), making its folder; false when that is not possible.
    static bool Write(const QString& path, Kind kind, const QByteArray& identity, const std::vector<QByteArray>& sections);

    // The checksum a header carries, over the bytes after the header; and
    // the header's size. Exposed so that damage can be made on purpose.
    static std::uint64_t Checksum(const char* bytes, std::size_t size);
    static constexpr std::size_t kHeaderSize = 40;
    static constexpr std::size_t kChecksumOffset = 24;

    // Once its contents are checked, a mapped file's pages can leave this
    // process's memory (they stay in the system's file cache): later reads
    // bring back only the pages they touch. Nothing changes for bytes held
    // in memory.
    void ReleasePages() const;

    std::size_t sectionCount() const { return sections_.size(); }
    QByteArrayView section(std::size_t i) const { return sections_[i]; }

private:
    CacheFile() = default;
    bool parse(const char* data, std::size_t size, Kind kind, const QByteArray& identity);

    void* map_ = nullptr;
    std::size_t mapSize_ = 0;
    std::vector<std::uint64_t> copy_;  // FromBytes: the bytes, 8-byte aligned
    std::vector<QByteArrayView> sections_;
};

// What a cache file is checked against: each source file's absolute path,
// size, modification time and file number, and `build`, naming how the
// contents were made (their layout and rules; change it when they change).
// Empty when a source cannot be examined.
QByteArray SourceIdentity(const QStringList& paths, const QByteArray& build);

// The folder for the dictionaries' cache files: "wordmere" in
// $XDG_CACHE_HOME, or in ~/.cache when that is unset or not absolute.
QString DefaultDictionaryCacheFolder();

}  // namespace wm::site
