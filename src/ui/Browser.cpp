/*
 * Opens addresses either in the desktop's handler or in a self-deleting page window of the
 * program, and keeps that window's title in step with the page's title. OpenInBrowser picks the
 * route with OpensInDesktopBrowser. The page window is fitted to the screen and loads its address
 * during construction.
 */
#include "ui/Browser.h"

#include "ui/MessageBoxes.h"
#include "ui/ScreenFit.h"
#include "ui/WebView.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace wm {

QString PageWindowTitle(const QString& pageTitle)
{
    QString title = pageTitle.simplified();
    if (title.isEmpty())
        return kProgramTitle;
    // The pattern is built once. Word boundaries match the program's name only as a whole word,
    // ignoring case, so the name inside a longer word does not count.
    static const QRegularExpression named(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(kProgramTitle)),
                                          QRegularExpression::CaseInsensitiveOption);
    if (named.match(title).hasMatch())
        return title;
    return title + QStringLiteral(" - ") + kProgramTitle;
}

PageWindow::PageWindow(const QString& address, QWidget* parent) : QWidget(parent), view_(new WebView(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(PageWindowTitle(QString()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    connect(view_, &QWebEngineView::titleChanged, this,
            [this](const QString& title) { setWindowTitle(PageWindowTitle(title)); });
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
        return nullptr;
    }
    return OpenInPageWindow(address);
}

}  // namespace wm
