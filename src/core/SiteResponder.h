#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>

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

    // Whether the page is the program's own (see respondUnasked).
    enum class Asked { ByUser, Unasked };
    using Done = std::function<void(SiteReply)>;
    // The same answer, for a caller that must not wait: a page whose making
    // takes long (a gloss, speech, a dictionary's tables built on first use)
    // is made on another thread, and `done` runs later on the thread that
    // made the responder, from its event loop. A quick page is answered at
    // once, before this returns. `done` runs once; it may not run at all
    // when the responder goes first.
    virtual void respondLater(const QUrl& url, Asked asked, const Done& done)
    {
        done(asked == Asked::Unasked ? respondUnasked(url) : respond(url));
    }
};

}  // namespace wm
