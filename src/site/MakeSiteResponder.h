#pragma once

#include "site/SiteRouter.h"

#include <memory>

namespace wm::site {

// The built-in sites over the program's installed dictionaries (the "dicts"
// folder beside the program, then /usr/share/dictd). Dictionaries are read on
// first use. The words the user looks up are kept in "mywords.sqlite" in the
// user's data folder (moved there from the settings folder, where earlier
// versions kept it), the news reader's list of feeds ("feeds.txt") in the
// folder of the settings file, its copies in $XDG_CACHE_HOME/wordmere/news;
// `speaker` speaks the flash cards' words.
std::shared_ptr<SiteRouter> MakeSiteResponder(Speaker speaker = {});

}  // namespace wm::site
