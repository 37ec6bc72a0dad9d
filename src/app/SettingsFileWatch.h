#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

namespace wm {

// Tells when a settings file may have changed. Each write replaces the file
// (a new file renamed over the old one), so its folder is watched as well as
// the file itself. Changes that arrive together are told once, from the
// event loop. The watch costs nothing while nothing is written.
class SettingsFileWatch : public QObject {
    Q_OBJECT
public:
    explicit SettingsFileWatch(const QString& path, QObject* parent = nullptr);

signals:
    void changed();

private:
    void watch();
    void noticed();

    QString path_;
    QString folder_;
    QFileSystemWatcher watcher_;
    bool pending_ = false;
};

}  // namespace wm
