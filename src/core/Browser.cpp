/*
 * Shows an address either in the desktop's browser or in one of the program's own page windows. A
 * PageWindow is a web view filling a window that deletes itself when closed and takes the loaded
 * page's title; OpenInPageWindow makes one, shows it and brings it forward, while OpenInBrowser
 * hands http, https and mailto addresses to the desktop instead.
 */
#include "core/Browser.h"

#include "core/ScreenFit.h"
#include "core/WebView.h"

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
    // On a smaller screen the page is made smaller.
    new ScreenFit(this, kSmallestSize);
    view_->setSilent(true);
    view_->Navigate(address);
}

PageWindow* OpenInPageWindow(const QString& address)
{
    auto* window = new PageWindow(address);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

PageWindow* OpenInBrowser(const QString& address)
{
    if (OpensInDesktopBrowser(address)) {
        QDesktopServices::openUrl(QUrl(address));
        // Null tells the caller that no page window was made.
        return nullptr;
    }
    return OpenInPageWindow(address);
}

}  // namespace wm
