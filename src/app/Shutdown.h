#pragma once

#include <functional>

namespace wm {

class WindowRegistry;

// The end of the program (unloading the main dictionary window): the input
// engine is disabled, the tray icon removed, every loaded window unloaded,
// and the event loop told to end. Runs once; later calls do nothing.
void Shutdown(WindowRegistry& windows, const std::function<void()>& disableInput);

}  // namespace wm
