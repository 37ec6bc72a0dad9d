#pragma once

#include <QString>

namespace wm {

// The previous-instance test: a lock file in the user's runtime folder, held
// with flock for the life of the process, so a crashed run never leaves it
// stuck. Copies from different program folders are different programs.
//
// The runtime folder is $XDG_RUNTIME_DIR; without it, "wordmere-<uid>" in
// the temporary folder, used only when it is a real folder (not a link) of
// the effective user that nobody else may enter (0700). It is never changed
// to make it so: a name taken by somebody else's folder or a link is left
// alone, this run keeps its lock in a fresh private folder of its own, and
// standard error says that a second start will not find it there.
class InstanceLock {
public:
    explicit InstanceLock(const QString& programFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process holds the lock; false when another copy does.
    // When no lock can be made at all the copy counts as the only one.
    bool acquired() const { return acquired_; }
    // The lock file; empty when none could be made.
    QString path() const { return path_; }

private:
    QString path_;
    QString ownFolder_;  // a fresh folder made for this run, removed at the end
    int fd_ = -1;
    bool acquired_ = false;
};

}  // namespace wm
