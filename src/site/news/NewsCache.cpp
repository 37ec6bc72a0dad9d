/*
 * Keeps one file of raw feed bytes per feed address in a folder of its own, named by a hash of the
 * address. store writes through WriteFileAtomically and then calls trim to bring the folder under
 * maxBytes_, sparing the file just written; load reads a copy back unless it is missing or over 16
 * MiB.
 */
#include "site/news/NewsCache.h"

#include "core/AtomicWrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace wm::site {

namespace {

constexpr qint64 kMaxFileBytes = qint64{16} * 1024 * 1024;

}  // namespace

NewsCache::NewsCache(QString folder, qint64 maxBytes) : folder_(std::move(folder)), maxBytes_(maxBytes)
{
    while (folder_.endsWith(u'/') && folder_.size() > 1)
        folder_.chop(1);
}

QString NewsCache::DefaultFolder()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/wordmere/news");
}

QString NewsCache::fileFor(const QString& feedAddress) const
{
    // The first 32 hex digits of the SHA-256 of the UTF-8 address: the same address always maps to
    // the same file, so a new fetch replaces the old copy.
    const QByteArray hash = QCryptographicHash::hash(feedAddress.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return folder_ + u'/' + QString::fromLatin1(hash) + QStringLiteral(".json");
}

bool NewsCache::store(const QString& feedAddress, const QByteArray& bytes)
{
    if (!QDir().mkpath(folder_))
        return false;
    QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString path = fileFor(feedAddress);
    if (!WriteFileAtomically(path, bytes))
        return false;
    trim(path);
    return true;
}

std::optional<QByteArray> NewsCache::load(const QString& feedAddress) const
{
    QFile file(fileFor(feedAddress));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return std::nullopt;
    return file.readAll();
}

void NewsCache::trim(const QString& keep)
{
    QDir dir(folder_);
    // The newest first: what is beyond the bound is the oldest.
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Time);
    qint64 total = 0;
    for (const QFileInfo& f : files)
        total += f.size();
    // Files come newest first, so walking backward removes the oldest; a failed removal leaves the
    // total unchanged and the walk moves on.
    for (auto it = files.crbegin(); it != files.crend() && total > maxBytes_; ++it) {
        if (it->absoluteFilePath() == QFileInfo(keep).absoluteFilePath())
            continue;
        if (QFile::remove(it->absoluteFilePath()))
            total -= it->size();
    }
}

}  // namespace wm::site
