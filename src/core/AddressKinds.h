#pragma once

#include <QString>
#include <QUrl>

// What kind of address the program is handed, and who opens it. Header only:
// the pick menu program uses it too.
namespace wm {

// The scheme of the built-in site.
inline QString SiteSchemeName()
{
    return QStringLiteral("wordmere");
}

// Whether the desktop's browser handles the address (http, https, mailto).
inline bool OpensInDesktopBrowser(const QString& address)
{
    const QString scheme = QUrl(address).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

// Whether the running program opens the address in one of its page windows
// when another copy hands it over: the built-in site, http and https, each
// with a host. Anything else ("javascript:", "file:", control characters,
// an address of unreasonable length) is refused.
inline bool OpensInPageWindow(const QString& address)
{
    constexpr qsizetype kLongest = 2048;
    if (address.isEmpty() || address.size() > kLongest)
        return false;
    for (const QChar c : address)
        if (c.unicode() < 0x21 || c.unicode() == 0x7f)
            return false;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == SiteSchemeName() || scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

}  // namespace wm
