#pragma once

#include <QByteArray>
#include <QUrl>

namespace wm {

// The scheme of the built-in site: wordmere://home/..., wordmere://babylon/...
inline constexpr char kSiteScheme[] = "wordmere";

// The request header that marks a page the program shows on its own, such
// as the main window's first result page, rather than one the user asked for.
inline constexpr char kUnaskedHeader[] = "X-Wordmere-Unasked";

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
    // A page the program shows on its own: the same page, but it does not
    // count as the user's look-up.
    virtual SiteReply respondUnasked(const QUrl& url) { return respond(url); }
};

}  // namespace wm
