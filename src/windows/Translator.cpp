/*
 * A borderless window hosting the home site's translator page in a framed web view, which it feeds
 * the kept text. The constructor builds the title bar and page area, connects the view's
 * navigation events, and opens about:blank, then the page after the start delay. Each navigation
 * shows the loading box and may be redirected by EnsureLngMarker. Each completed load other than
 * about:blank refills the page's boxes from kept_ and hides the box. A text handed over before the
 * page has arrived is therefore filled in once the page loads.
 */
#include "windows/Translator.h"

#include "controls/FlatControl.h"
#include "core/Sites.h"
#include "dictionary/LookupAddress.h"
#include "ui/LoadingIndicator.h"
#include "ui/WebView.h"
#include "windows/PageBox.h"
#include "windows/PageStart.h"

namespace wm {

QString Translator::PageAddress()
{
    return HomeSite() + QStringLiteral("/en/dictionary/translator.aspx?lng=1");
}

Translator::Translator(QWidget* parent)
    : BorderlessWindow(QStringLiteral("Multilingual Translator / Ceviri-Tercume"), QSize(610, 480),
                       QStringLiteral("bg-translator"), parent)
{
    setCentreOnFirstShow(true);

    TitleBarDesign bar;
    bar.text = QStringLiteral("Multilingual Translator / Ceviri-Tercume");
    bar.icon = QRect(90, 60, 300, 300);
    AddTitleBar(bar);

    PageDesign design;
    design.box = QRect(120, 450, 8895, 6645);
    design.lineLeft = 240;
    design.lineRight = 8730;
    design.lineTop = 6510;
    design.frame = QRect(240, 0, 9135, 6585);
    const FramedPage page = AddFramedPage(this, design);
    frame_ = page.frame;
    view_ = page.view;
    loading_ = page.loading;
    // On a screen too low for it, the page gives up the height.
    setStretching({page.box, frame_}, kSmallestHeight);

    connect(view_, &WebView::BeforeNavigate2, this, &Translator::beforeNavigate);
    connect(view_, &WebView::DocumentComplete, this, &Translator::documentComplete);

    // Load steps, in order.
    resize(610, 480);
    // The delay runs on timer1_, a member, so the pending page load belongs to this window.
    OpenPageAfterBlank(view_, timer1_, &Translator::PageAddress);
    loading_->raise();
}

QRect Translator::VisiblePageRect() const
{
    // Starts from the view's own rectangle and intersects it with each ancestor's rectangle,
    // mapped into the view's coordinates, up to and including the top-level window.
    QRect visible = view_->rect();
    for (const QWidget* w = view_->parentWidget(); w; w = w->parentWidget()) {
        QRect area = w->rect();
        if (w == frame_)
            area.adjust(1, 1, -1, -1);  // the frame's border is drawn over the view
        // mapFrom gives the ancestor's origin in the view's coordinates, so the ancestor's area
        // lines up with the view's.
        visible &= area.translated(view_->mapFrom(w, QPoint(0, 0)));
        if (w->isWindow())
            break;
    }
    return visible;
}

void Translator::Translate(const QString& text)
{
    kept_ = text;
    show();
    // The boxes are filled now for a page that is already loaded; documentComplete fills them
    // again on every later load.
    view_->SetElementValue(QStringLiteral("txtsource"), text);
    view_->SetElementValue(QStringLiteral("txtresult"), QString());
    raise();
    activateWindow();
    view_->setFocus();
}

void Translator::beforeNavigate(const QString& address, bool* cancel)
{
    loading_->show();
    const LngMarkerDecision decision = EnsureLngMarker(address);
    // When EnsureLngMarker decides to cancel, this address is dropped and the view goes to the
    // address the decision gives instead.
    if (decision.cancel) {
        *cancel = true;
        view_->Navigate2(decision.address);
    }
}

void Translator::documentComplete(const QString& address)
{
    // The blank first page is skipped, so the loading box stays up until the real page completes.
    if (address.toLower() == QLatin1String("about:blank"))
        return;
    view_->SetBodyScroll(QStringLiteral("no"));
    view_->SetElementValue(QStringLiteral("txtsource"), kept_);
    view_->SetElementValue(QStringLiteral("txtresult"), QString());
    loading_->hide();
}

}  // namespace wm
