#include "Browser.h"

#include "WebView.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace wm {

PageWindow::PageWindow(const QString& address, QWidget* parent) : QWidget(parent), view_(new WebView(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Wordmere"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    connect(view_, &QWebEngineView::titleChanged, this, [this](const QString& title) {
        setWindowTitle(title.isEmpty() ? QStringLiteral("Wordmere") : title + QStringLiteral(" - Wordmere"));
    });
    resize(900, 680);
    view_->setSilent(true);
    view_->Navigate(address);
}

bool OpensInDesktopBrowser(const QString& address)
{
    const QString scheme = QUrl(address).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

PageWindow* OpenInBrowser(const QString& address)
{
    if (OpensInDesktopBrowser(address)) {
        QDesktopServices::openUrl(QUrl(address));
        return nullptr;
    }
    auto* window = new PageWindow(address);
    window->show();
    return window;
}

}  // namespace wm
