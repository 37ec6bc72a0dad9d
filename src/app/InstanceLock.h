#pragma once

#include <QString>

namespace wm {

// The previous-instance test: a lock file in the user's runtime folder, held
// with flock for the life of the process, so a crashed run never leaves it
// stuck. Copies from different program folders are different programs.
class InstanceLock {
public:
    explicit InstanceLock(const QString& programFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process holds the lock; false when another copy does.
    // When no lock can be made at all the copy counts as the only one.
    bool acquired() const { return acquired_; }
    QString path() const { return path_; }

    static QString LockPathFor(const QString& programFolder);

private:
    QString path_;
    int fd_ = -1;
    bool acquired_ = false;
};

}  // namespace wm
