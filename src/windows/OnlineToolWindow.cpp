/*
 * A framed top-level window filled by one web view on a fixed page, with an optional blinking
 * loading box. The box is shown at each navigation's start and hidden when the document completes.
 * The constructor builds the window, starts loading and then maximises it. resizeEvent keeps the
 * view covering the whole client area. When the window is restored rather than maximised,
 * resizeEvent grows it back towards the normal size the screen allows, one event-loop turn later.
 */
#include "windows/OnlineToolWindow.h"

#include "assets/Artwork.h"
#include "ui/Colour.h"
#include "ui/LoadingIndicator.h"
#include "ui/ScreenFit.h"
#include "ui/Twips.h"
#include "ui/WebView.h"

#include <QResizeEvent>
#include <QTimer>

namespace wm {

OnlineToolWindow::OnlineToolWindow(const QString& caption, const QString& page, bool withLoadingBox, QWidget* parent)
    : QWidget(parent, Qt::Window), page_(page), view_(new WebView(this)), fit_(new ScreenFit(this, kSmallestSize))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    setWindowIcon(AppIcon());
    if (withLoadingBox) {
        loading_ = new LoadingIndicator(this, 500);
        loading_->setGeometry(0, 0, TwipsToPixels(1515), TwipsToPixels(315));
        QPalette p = loading_->palette();
        p.setColor(QPalette::WindowText, ResolveColour(RGBColour(255, 0, 0)));
        loading_->setPalette(p);
        // Raised on every navigation so it stays above the view, its sibling.
        connect(view_, &WebView::BeforeNavigate2, loading_, [this] {
            loading_->show();
            loading_->raise();
        });
        connect(view_, &WebView::DocumentComplete, loading_, &QWidget::hide);
    }

    // Load steps, in order.
    resize(kNormalSize);
    view_->setRegisterAsBrowser(true);
    view_->Navigate(QStringLiteral("about:blank"));
    view_->setSilent(true);
    view_->Navigate(page_);
    // The resize above comes first, so kNormalSize is what the window has when it leaves the
    // maximised state.
    setWindowState(windowState() | Qt::WindowMaximized);
    if (loading_)
        loading_->raise();
}

void OnlineToolWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized)
        return;
    if (!(state & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // Grown back to its normal size, as far as the screen has room for it.
        const QSize grown = size().expandedTo(fit_->MinimumOnScreen(kNormalSize));
        if (grown != size())
            QTimer::singleShot(0, this, [this] {
                if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
                    resize(size().expandedTo(fit_->MinimumOnScreen(kNormalSize)));
            });
    }
    // Runs on every resize that is not a minimise, so the view always fills the window.
    view_->setGeometry(rect());
}

}  // namespace wm
