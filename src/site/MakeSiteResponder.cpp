#include "MakeSiteResponder.h"

#include "DictionaryLibrary.h"
#include "SiteRouter.h"

namespace wm::site {

std::shared_ptr<wm::SiteResponder> MakeSiteResponder()
{
    return std::make_shared<SiteRouter>(std::make_shared<DictionaryLibrary>(DictionaryLibrary::DefaultFolders()));
}

}  // namespace wm::site
