/*
 * Assembles the site's router over a dictionary library built from the default folders, cache and
 * choices file, then gives it the user's word list, the news service and the speaker.
 */
#include "site/MakeSiteResponder.h"

#include "lexicon/DictionaryLibrary.h"
#include "site/SiteRouter.h"
#include "site/learn/MyWords.h"
#include "site/news/FeedList.h"
#include "site/news/NewsCache.h"
#include "site/news/NewsService.h"

#include "core/Settings.h"

#include <QFileInfo>

namespace wm::site {

std::shared_ptr<SiteRouter> MakeSiteResponder(Speaker speaker)
{
    auto router = std::make_shared<SiteRouter>(std::make_shared<DictionaryLibrary>(DictionaryLibrary::DefaultFolders(),
                                                                                   DictionaryLibrary::DefaultCacheFolder(),
                                                                                   DictionaryLibrary::DefaultChoicesPath()));
    // The folder holding the settings file, not the file itself; the word list's former place and
    // the feed list are looked up in it.
    const QString settings = QFileInfo(wm::SettingsFilePath()).absolutePath();
    // MyWords is opened on the path MoveFormerFile returns from the settings-folder path and the
    // user path.
    router->setMyWords(std::make_shared<MyWords>(MyWords::MoveFormerFile(MyWords::PathIn(settings), MyWords::UserPath())));
    router->setNews(std::make_shared<NewsService>(FeedList::PathIn(settings), NewsCache::DefaultFolder()));
    router->setSpeaker(std::move(speaker));
    return router;
}

}  // namespace wm::site
