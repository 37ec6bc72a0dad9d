#include "site/MakeSiteResponder.h"

#include "site/DictionaryLibrary.h"
#include "site/SiteRouter.h"
#include "site/learn/MyWords.h"

#include "core/Settings.h"

#include <QFileInfo>

namespace wm::site {

std::shared_ptr<wm::SiteResponder> MakeSiteResponder(Speaker speaker)
{
    auto router = std::make_shared<SiteRouter>(
        std::make_shared<DictionaryLibrary>(DictionaryLibrary::DefaultFolders(), DictionaryLibrary::DefaultCacheFolder()));
    router->setMyWords(std::make_shared<MyWords>(MyWords::PathIn(QFileInfo(wm::SettingsFilePath()).absolutePath())));
    router->setSpeaker(std::move(speaker));
    return router;
}

}  // namespace wm::site
