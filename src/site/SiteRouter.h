#pragma once

#include "site/DictionaryLibrary.h"
#include "site/Html.h"

#include "core/SiteResponder.h"

#include <QDate>
#include <QUrl>

#include <functional>
#include <memory>

namespace wm::site {

// The built-in sites. One router serves both ways in:
// - the program's own scheme, where the host picks the site:
//   wordmere://home/..., wordmere://babylon/..., wordmere://catalog/...;
// - plain HTTP (wordmere-site), where the path alone picks the page:
//   "/cgi-bin/bis.fcgi" is the multilingual search, "/catalog/..." the
//   catalogue site, everything else the home site.
// Every link in the pages is relative, so each page works under both.
class SiteRouter : public wm::SiteResponder {
public:
    enum class Site { Home, Babylon, Catalog };

    explicit SiteRouter(std::shared_ptr<DictionaryLibrary> library);

    SiteReply respond(const QUrl& url) override;
    // A request of the custom scheme, with its status.
    PageReply serveSchemeUrl(const QUrl& url);
    // An HTTP request target ("/path?query").
    PageReply serveHttpTarget(const QString& target);
    PageReply serve(Site site, const QString& path, const QString& rawQuery);

    // The date the daily pages use (today unless a test says otherwise).
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }

    DictionaryLibrary& library() { return *library_; }

private:
    PageReply serveHome(const QString& path, const QString& rawQuery);
    PageReply serveCatalog(const QString& path);

    std::shared_ptr<DictionaryLibrary> library_;
    std::function<QDate()> today_;
};

}  // namespace wm::site
