#pragma once

#include <functional>

namespace wm {

class WindowRegistry;

// The end of the program (unloading the main dictionary window): the input
// engine is disabled, the tray icon removed, every loaded window unloaded,
// and the event loop told to end. Runs once; later calls do nothing.
void Shutdown(WindowRegistry& windows, const std::function<void()>& disableInput);

// Once the event loop has ended, before the application object goes: deletes
// the windows whose deletion waited for the loop (the unloaded ones) and
// every window still there (page windows, notes), and with them their web
// pages, then the web profile the pages were shown in.
void DeleteWindowsAndWebProfile();

}  // namespace wm
