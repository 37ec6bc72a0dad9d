/*
 * Makes one named web profile lazily, owned by the application object, with the site's scheme
 * handler installed, and sets the engine's flags beforehand. PrepareWebEngine must run before the
 * application object exists; WebProfile and SchemeHandler only after it.
 */
#include "core/WebProfile.h"

#include "core/SiteScheme.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <unistd.h>

namespace wm {

namespace {

struct ProfileHolder {
    QWebEngineProfile* profile = nullptr;
    SiteSchemeHandler* handler = nullptr;
};

ProfileHolder& holder()
{
    // Built at the first call, which needs qApp to exist, since the profile is parented to it.
    static ProfileHolder h;
    if (!h.profile) {
        h.profile = new QWebEngineProfile(QStringLiteral("Wordmere"), qApp);
        h.profile->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
        // The handler is a child of the profile and lives as long as it does.
        h.handler = new SiteSchemeHandler(h.profile);
        h.profile->installUrlSchemeHandler(kSiteScheme, h.handler);
    }
    return h;
}

}  // namespace

QWebEngineProfile* WebProfile()
{
    return holder().profile;
}

SiteSchemeHandler* SchemeHandler()
{
    return holder().handler;
}

void PrepareWebEngine()
{
    RegisterSiteScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const auto add = [&flags](const char* flag) {
        // Flags already set in the environment are kept and not added twice.
        if (!flags.contains(flag))
            flags += QByteArray(flags.isEmpty() ? "" : " ") + flag;
    };
    // Every view shows pages of the built-in site: one renderer process
    // serves them all (each view had its own, at some 15 MB apiece).
    add("--renderer-process-limit=1");
    if (::geteuid() == 0) {
        // As root Chromium's sandbox cannot start, so both the environment switch and the flag
        // turn it off.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        add("--no-sandbox");
        add("--disable-gpu");
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

}  // namespace wm
