#pragma once

namespace wm {

class WindowRegistry;

// Registers the factories of the program's long-lived windows.
void RegisterAppWindows(WindowRegistry& windows);

}  // namespace wm
