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
    static ProfileHolder h;
    if (!h.profile) {
        h.profile = new QWebEngineProfile(QStringLiteral("Wordmere"), qApp);
        h.profile->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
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
    if (::geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        for (const char* flag : {"--no-sandbox", "--disable-gpu"}) {
            if (!flags.contains(flag))
                flags += QByteArray(flags.isEmpty() ? "" : " ") + flag;
        }
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

}  // namespace wm
