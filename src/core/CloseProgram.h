#pragma once

#include "core/DesktopWindows.h"

#include <QString>

#include <chrono>

namespace wm {

// Closes the program that owns the top-level window titled exactly `caption`
// among the `desktop`'s windows: every such window is asked to close; the
// wait (at most `bound`) is for the processes of our own program only, and
// only those are terminated if a window with the caption is still theirs
// afterwards. Our own program is
// the one at `ownProgram` (compared with the process's executable, on this
// host) or a process remembered with RememberStartedProcess (the only ones
// when `ownProgram` is empty). Windows of any other program (or claiming no
// process) are left to themselves after the request, as is this process.
// While it waits, this program's own events run (its windows paint, its
// timers fire); it returns only after the wait all the same.
void CloseProgram(DesktopWindows& desktop, const QString& caption, const QString& ownProgram = QString(),
                  std::chrono::milliseconds bound = std::chrono::milliseconds(2000));

// Remembers a process this program started (the pick menu), so that
// CloseProgram may end it by force. A process id that is later reused by
// another program does not count: the process's start time is kept with it.
void RememberStartedProcess(qint64 pid);

// Whether `pid` runs `ownProgram` or is a process remembered above.
bool IsOwnProcess(qint64 pid, const QString& ownProgram);

}  // namespace wm
