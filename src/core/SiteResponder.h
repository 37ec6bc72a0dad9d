#pragma once

#include <QByteArray>
#include <QUrl>

namespace wm {

// The scheme of the built-in site: wordmere://home/..., wordmere://babylon/...
inline constexpr char kSiteScheme[] = "wordmere";

struct SiteReply {
    QByteArray mimeType = "text/html; charset=utf-8";
    QByteArray body;
};

// Answers requests for addresses of the built-in site. The site supplies the
// real one; tests install fixture pages.
class SiteResponder {
public:
    virtual ~SiteResponder() = default;
    virtual SiteReply respond(const QUrl& url) = 0;
};

}  // namespace wm
