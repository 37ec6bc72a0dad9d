#include "core/SettingsFolder.h"

#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace wm {

QString ConfigHomeFolder()
{
    // Relative values are invalid and ignored, as for every XDG variable.
    const QString configured = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    QString folder = !configured.isEmpty() && QDir::isAbsolutePath(configured)
                         ? configured
                         : QDir::homePath() + QStringLiteral("/.config");
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

QString DataHomeFolder()
{
    const QString configured = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    QString folder = !configured.isEmpty() && QDir::isAbsolutePath(configured)
                         ? configured
                         : QDir::homePath() + QStringLiteral("/.local/share");
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

QString SettingsFolderFor(const QString& programFolder)
{
    QString beside = programFolder;
    if (!beside.endsWith(u'/'))
        beside += u'/';
    // Writable is not enough: root may write anywhere, and an installed
    // copy's folder belongs to the system, whoever runs it (root owns
    // /usr/lib/wordmere, yet nothing is written under /usr).
    const QByteArray native = QFile::encodeName(beside);
    const QString real = QFileInfo(beside).canonicalFilePath();
    const bool system = real == QLatin1String("/usr") || real.startsWith(QLatin1String("/usr/"));
    struct stat st {};
    if (!system && ::stat(native.constData(), &st) == 0 && st.st_uid == ::geteuid() &&
        ::access(native.constData(), W_OK) == 0)
        return beside;
    return ConfigHomeFolder() + QStringLiteral("/wordmere/");
}

QString SettingsFolder()
{
    return SettingsFolderFor(AppFolder());
}

bool MakeSettingsFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    // Each missing level is made 0700, as the XDG base directories ask.
    const QString clean = QDir::cleanPath(folder);
    qsizetype from = 1;
    while (from <= clean.size()) {
        qsizetype slash = clean.indexOf(u'/', from);
        if (slash < 0)
            slash = clean.size();
        const QByteArray level = QFile::encodeName(clean.left(slash));
        if (::mkdir(level.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        from = slash + 1;
    }
    return QFileInfo(folder).isDir();
}

}  // namespace wm
