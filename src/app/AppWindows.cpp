#include "AppWindows.h"

#include "WindowRegistry.h"

namespace wm {

void RegisterAppWindows(WindowRegistry& /*windows*/)
{
}

}  // namespace wm
