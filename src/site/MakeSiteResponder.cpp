#include "site/MakeSiteResponder.h"

#include "site/DictionaryLibrary.h"
#include "site/SiteRouter.h"

namespace wm::site {

std::shared_ptr<wm::SiteResponder> MakeSiteResponder()
{
    return std::make_shared<SiteRouter>(std::make_shared<DictionaryLibrary>(DictionaryLibrary::DefaultFolders()));
}

}  // namespace wm::site
