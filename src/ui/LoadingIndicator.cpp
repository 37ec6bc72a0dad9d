/*
 * Shows a bold label whose dots grow with each timer tick while the widget is on screen. showEvent
 * starts the timer and hideEvent stops it, so ticks pause while hidden and the counter keeps its
 * value. Tick advances the counter and takes its text from TextFor.
 */
#include "ui/LoadingIndicator.h"

#include "ui/Colour.h"
#include "ui/Fonts.h"

#include <QHBoxLayout>

namespace wm {

LoadingIndicator::LoadingIndicator(QWidget* parent, int intervalMs) : QWidget(parent), label_(new QLabel(this))
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, ResolveColour(kWhite));
    p.setColor(QPalette::WindowText, ResolveColour(RGBColour(255, 0, 110)));
    setPalette(p);
    label_->setText(QStringLiteral("Loading."));
    label_->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(label_);
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &LoadingIndicator::Tick);
}

void LoadingIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    timer_.start();
}

void LoadingIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timer_.stop();
}

QString LoadingIndicator::TextFor(int counter)
{
    switch (counter) {
    case 1:
        return QStringLiteral("Loading.");
    case 2:
        return QStringLiteral("Loading..");
    default:
        return QStringLiteral("Loading...");
    }
}

void LoadingIndicator::Tick()
{
    // The counter runs 1 to 5 and then wraps. A tick at 4 makes 5, shows "Loading..." and resets
    // to 0, so the next tick shows "Loading." again.
    ++counter_;
    label_->setText(TextFor(counter_));
    if (counter_ >= 5)
        counter_ = 0;
}

}  // namespace wm
