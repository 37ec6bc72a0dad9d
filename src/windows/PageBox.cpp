/*
 * Builds a page window's view area from a PageDesign given in twips. The area is a box on the
 * window that paints one grey horizontal line, a white-bordered frame inside the box and the web
 * view inside the frame. A blinking loading box is placed on the window itself, so it can sit over
 * the box.
 */
#include "windows/PageBox.h"

#include "controls/FlatControl.h"
#include "ui/BorderlessWindow.h"
#include "ui/Colour.h"
#include "ui/LoadingIndicator.h"
#include "ui/Twips.h"
#include "ui/WebView.h"

#include <QPainter>

namespace wm {

PageBox::PageBox(QWidget* parent, int lineLeft, int lineRight, int lineTop)
    : QWidget(parent), lineLeft_(lineLeft), lineRight_(lineRight), lineTop_(lineTop)
{}

void PageBox::paintEvent(QPaintEvent*)
{
    // A zero or reversed span, such as the design's default 0 to 0, draws nothing.
    if (lineRight_ <= lineLeft_)
        return;
    QPainter p(this);
    p.setPen(ResolveColour(RGBColour(192, 192, 192)));
    p.drawLine(TwipsToPixels(lineLeft_), TwipsToPixels(lineTop_), TwipsToPixels(lineRight_), TwipsToPixels(lineTop_));
}

FramedPage AddFramedPage(QWidget* window, const PageDesign& design)
{
    FramedPage page;
    page.box = new PageBox(window, design.lineLeft, design.lineRight, design.lineTop);
    BorderlessWindow::PlaceTwips(page.box, design.box.x(), design.box.y(), design.box.width(), design.box.height());
    page.frame = new FlatControl(page.box);
    page.frame->setBorderColor(kWhite);
    if (!design.frame.isEmpty())
        BorderlessWindow::PlaceTwips(page.frame, design.frame.x(), design.frame.y(), design.frame.width(),
                                     design.frame.height());
    page.view = new WebView(page.frame);
    page.frame->UpdateLayout();

    // This is a child of the window, not of the box. It is always 480 twips from the left and 1515
    // x 315 twips in size; only its top comes from the design.
    page.loading = new LoadingIndicator(window, 250);
    BorderlessWindow::PlaceTwips(page.loading, 480, design.loadingTop, 1515, 315);
    return page;
}

}  // namespace wm
