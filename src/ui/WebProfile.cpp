#include "ui/WebProfile.h"

#include "ui/Downloads.h"
#include "ui/SiteScheme.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <unistd.h>

namespace wm {

namespace {

struct ProfileHolder {
    QWebEngineProfile* profile = nullptr;
    SiteSchemeHandler* handler = nullptr;
};

ProfileHolder& made()
{
    static ProfileHolder h;
    return h;
}

ProfileHolder& holder()
{
    ProfileHolder& h = made();
    if (!h.profile) {
        h.profile = new QWebEngineProfile(QStringLiteral("Wordmere"), qApp);
        h.profile->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
        h.handler = new SiteSchemeHandler(h.profile);
        h.handler->setResponder(InstalledSiteResponder());
        h.profile->installUrlSchemeHandler(kSiteScheme, h.handler);
        SaveDownloadsOf(h.profile);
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

bool WebProfileMade()
{
    return made().profile != nullptr;
}

void DeleteWebProfile()
{
    ProfileHolder& h = made();
    delete h.profile;  // the scheme handler with it
    h.profile = nullptr;
    h.handler = nullptr;
}

bool PagesDrawnInSoftware(bool root, const QStringList& renderNodes, const QByteArray& libglAlwaysSoftware)
{
    return root || renderNodes.isEmpty() || libglAlwaysSoftware == "1";
}

void PrepareWebEngine()
{
    RegisterSiteScheme();
    const bool root = ::geteuid() == 0;
    const QStringList renderNodes = QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System);
    const bool software = PagesDrawnInSoftware(root, renderNodes, qgetenv("LIBGL_ALWAYS_SOFTWARE"));
    const auto setDefault = [](const char* name, const char* value) {
        if (!qEnvironmentVariableIsSet(name))
            qputenv(name, value);
    };
    if (software) {
        // The views draw into plain images and the engine composites in
        // software: no GL context in the program at all.
        setDefault("QT_QUICK_BACKEND", "software");
        setDefault("QT_XCB_GL_INTEGRATION", "none");
    } else {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    }
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const auto add = [&flags](const char* flag) {
        if (!flags.contains(flag))
            flags += QByteArray(flags.isEmpty() ? "" : " ") + flag;
    };
    // Every view shows pages of the built-in site: one renderer process
    // serves them all (each view had its own, at some 15 MB apiece).
    add("--renderer-process-limit=1");
    if (software)
        add("--disable-gpu");
    if (root) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        add("--no-sandbox");
        // Without a sandbox the zygotes (two processes, some 30 MB) serve no
        // purpose: the one renderer is started directly.
        add("--no-zygote");
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

}  // namespace wm
