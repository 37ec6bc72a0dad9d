#pragma once

#include "core/SiteResponder.h"

#include <memory>

namespace wm::site {

// The built-in sites over the program's installed dictionaries (the "dicts"
// folder beside the program, then /usr/share/dictd). Dictionaries are read on
// first use.
std::shared_ptr<wm::SiteResponder> MakeSiteResponder();

}  // namespace wm::site
