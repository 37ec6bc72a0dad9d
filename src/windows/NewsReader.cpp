/*
 * Opens the home site's news page in a tool window with a loading box. Web and mail links that
 * lead off the home site are turned away from the view and sent to the desktop's browser instead.
 */
#include "windows/NewsReader.h"

#include "core/Sites.h"
#include "ui/Browser.h"
#include "ui/LoadingIndicator.h"
#include "ui/WebView.h"

#include <QUrl>

namespace wm {

QString NewsReader::Caption()
{
    return QStringLiteral("News Reader (Try online version with FIREFOX for better performance)");
}

QString NewsReader::Address()
{
    return HomeSite() + QStringLiteral("/en/news/news.aspx");
}

NewsReader::NewsReader(QWidget* parent) : OnlineToolWindow(Caption(), Address(), true, parent)
{
    // The articles' links lead out of the reader: to the desktop's browser.
    connect(WebBrowser1(), &WebView::BeforeNavigate2, this, [this](const QString& address, bool* cancel) {
        const QString scheme = QUrl(address).scheme().toLower();
        // The address stays in the view in two cases: it starts with the home site (compared
        // ignoring case), or its scheme is not http, https or mailto (so about:blank stays).
        if (address.startsWith(HomeSite(), Qt::CaseInsensitive) ||
            (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")))
            return;
        *cancel = true;
        // The base window's handler, connected earlier, has already shown the loading box for this
        // navigation. The view will not load this address, so the box is hidden here.
        if (loading())
            loading()->hide();
        OpenInBrowser(address);
    });
}

}  // namespace wm
