#pragma once

#include <QList>
#include <QString>

namespace wm {

// A top-level window of some program on the desktop.
struct TopLevelWindow {
    unsigned long id = 0;
    qint64 pid = 0;     // the process the window names, 0 when it names none
    bool local = true;  // whether that process runs on this host (or no host is given)
};

// The desktop's windows of other programs, as far as closing them goes. The
// platform's backend stands behind it in the program; tests may use a fake.
class DesktopWindows {
public:
    virtual ~DesktopWindows() = default;
    // Top-level client windows whose title is exactly `title`.
    virtual QList<TopLevelWindow> FindByTitle(const QString& title) = 0;
    // Asks the window to close; where it takes no part in a close protocol it
    // is destroyed, unless `destroyOtherwise` is false.
    virtual void RequestClose(unsigned long window, bool destroyOtherwise) = 0;
};

}  // namespace wm
