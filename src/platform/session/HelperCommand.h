#pragma once

#include <QString>

namespace wm::session {

// The command that lets the input helper at `helper` read the keyboards: for
// the package's own copy the package's question (the choice then survives
// upgrades), for any other copy the group and mode by hand.
QString HelperEnableCommand(const QString& helper);

}  // namespace wm::session
