#pragma once

#include "speech/SpeechEngine.h"

namespace wm {

class AppShell;
class WindowRegistry;

// Registers the feature windows: text to speech, translator, words of the
// day and the online tool windows.
void RegisterFeatureWindows(WindowRegistry& windows, AppShell& shell, const SpeechEngineFactory& speechEngine);

}  // namespace wm
