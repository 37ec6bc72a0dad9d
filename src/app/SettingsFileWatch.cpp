/*
 * Watches the settings file and its folder and turns each burst of change notices into one changed
 * signal on the next turn of the event loop. Watching the folder as well catches a file that is
 * created later.
 */
#include "app/SettingsFileWatch.h"

#include <QFileInfo>
#include <QTimer>

namespace wm {

SettingsFileWatch::SettingsFileWatch(const QString& path, QObject* parent)
    : QObject(parent), path_(QFileInfo(path).absoluteFilePath()), folder_(QFileInfo(path).absolutePath())
{
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &SettingsFileWatch::noticed);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &SettingsFileWatch::noticed);
    watch();
}

void SettingsFileWatch::watch()
{
    // A file replaced by a rename is no longer watched: it is taken up again.
    if (!watcher_.directories().contains(folder_) && QFileInfo::exists(folder_))
        watcher_.addPath(folder_);
    if (!watcher_.files().contains(path_) && QFileInfo::exists(path_))
        watcher_.addPath(path_);
}

void SettingsFileWatch::noticed()
{
    watch();
    if (pending_)
        return;
    // Notices that arrive before the zero-delay timer fires are folded into this one emit.
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        emit changed();
    });
}

}  // namespace wm
