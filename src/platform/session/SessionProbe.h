#pragma once

#include "platform/session/SessionReport.h"

namespace wm::session {

// Probes this session once: the X server, a Wayland connection of our own
// and the globals its compositor offers, the event devices or the helper
// `helper`. `platform` is the toolkit platform chosen at start.
SessionProbes ProbeSession(const QtPlatformChoice& platform, const QString& helper);

// The report the program made at start-up; an empty one (no session
// recorded, nothing to tell) until then.
const SessionReport& StartupSession();
void SetStartupSession(const SessionReport& report);

}  // namespace wm::session
