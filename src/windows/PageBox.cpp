#include "PageBox.h"

#include "Twips.h"

#include <QPainter>

namespace wm {

PageBox::PageBox(QWidget* parent, int lineLeft, int lineRight, int lineTop)
    : QWidget(parent), lineLeft_(lineLeft), lineRight_(lineRight), lineTop_(lineTop)
{
}

void PageBox::paintEvent(QPaintEvent*)
{
    if (lineRight_ <= lineLeft_)
        return;
    QPainter p(this);
    p.setPen(QColor(192, 192, 192));
    p.drawLine(TwipsToPixels(lineLeft_), TwipsToPixels(lineTop_), TwipsToPixels(lineRight_), TwipsToPixels(lineTop_));
}

}  // namespace wm
