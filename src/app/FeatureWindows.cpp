#include "FeatureWindows.h"

#include "WindowRegistry.h"

namespace wm {

void RegisterFeatureWindows(WindowRegistry& /*windows*/, AppShell& /*shell*/,
                            const SpeechEngineFactory& /*speechEngine*/)
{
}

}  // namespace wm
