#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

namespace wm::evdev {

// True for the names the kernel gives input event nodes: "event" and digits.
bool IsEventNodeName(const QString& name);

// The event nodes in `folder` now, in name order.
QStringList EventNodes(const QString& folder);

// Follows event nodes coming and going in a folder (/dev/input) through
// inotify. A node appears when it is made and again when its owner or mode
// changes (udev creates a node first and gives it its group after), so a
// node may be announced more than once.
class DeviceFolderWatch : public QObject {
    Q_OBJECT
public:
    explicit DeviceFolderWatch(QString folder, QObject* parent = nullptr);
    ~DeviceFolderWatch() override;

    // False when the folder cannot be watched.
    bool Start();
    const QString& Folder() const { return folder_; }

signals:
    void NodeAppeared(const QString& path);
    void NodeGone(const QString& path);

private:
    void readEvents();

    QString folder_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace wm::evdev
