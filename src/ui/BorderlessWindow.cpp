/*
 * Builds the program's caption-less windows: labels and pictures placed in twips, a title bar, and
 * a background, rounded shape and stretching controls kept in step with the size. setStretching
 * records design heights and tops once, and resizeEvent shifts them by the difference between the
 * current and design heights. The painted background is cached and rebuilt only when the size
 * changes. Escape is forwarded to the chosen label's Activate.
 */
#include "ui/BorderlessWindow.h"

#include "assets/Artwork.h"
#include "ui/DragByLabel.h"
#include "ui/Fonts.h"
#include "ui/ScreenFit.h"
#include "ui/Twips.h"
#include "ui/WindowHelpers.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace wm {

namespace {

// A background picture in the colours the windows show: its dark variant
// with the dark colours on.
QPixmap backgroundArt(const QString& name, QSize size)
{
    // In light colours the artwork is returned unchanged; otherwise the image is recoloured and
    // its device pixel ratio copied over, so it still draws at the requested logical size.
    if (!DarkColours())
        return Art(name, size);
    const QImage image = ArtImage(name, size);
    if (image.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(DarkVariant(image));
    pixmap.setDevicePixelRatio(image.devicePixelRatio());
    return pixmap;
}

}  // namespace

// The minimum starts at the design size, so resizeEvent grows any smaller size back until
// setMinimumDesignSize lowers it.
BorderlessWindow::BorderlessWindow(const QString& caption, QSize designSize, const QString& background, QWidget* parent)
    : QWidget(parent, Qt::Window), designSize_(designSize), minimum_(designSize), background_(background),
      fit_(new ScreenFit(this))
{
    setWindowTitle(caption);
    setWindowIcon(AppIcon());
    HideCaption(this);
    resize(designSize);
    setAutoFillBackground(false);
    ApplyRoundedShape(this, designSize.width(), designSize.height());
}

void BorderlessWindow::setCentreOnFirstShow(bool on)
{
    fit_->setCentreOnFirstShow(on);
}

void BorderlessWindow::setStretching(const QList<QWidget*>& stretching, int smallestHeight)
{
    if (stretching.isEmpty())
        return;
    // Heights and tops as designed: the window is at its design height now.
    const int offset = height() - designSize_.height();
    const QWidget* box = stretching.first();
    // The box's bottom in design coordinates. Children whose design top is at or below it are the
    // ones that later move with the window's bottom.
    const int boxBottom = box->mapTo(this, QPoint(0, box->height())).y() - offset;
    stretching_.clear();
    below_.clear();
    for (QWidget* widget : stretching)
        stretching_.append({widget, widget->height() - offset});
    // Only direct children that are not separate windows count, and the stretching widgets are
    // left out so they are not also moved.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && !stretching.contains(child) && child->y() - offset >= boxBottom)
            below_.append({child, child->y() - offset});
    }
    fit_->setSmallest(QSize(designSize_.width(), std::min(smallestHeight, designSize_.height())));
}

// A negative width or height makes the child size itself to its content instead of taking a twips
// size.
void BorderlessWindow::PlaceTwips(QWidget* child, int left, int top, int width, int height)
{
    child->move(TwipsToPixels(left), TwipsToPixels(top));
    if (width >= 0 && height >= 0)
        child->resize(TwipsToPixels(width), TwipsToPixels(height));
    else
        child->adjustSize();
}

ClickLabel* BorderlessWindow::AddLabel(const QString& text, int left, int top, int width, int height, const QFont& font,
                                       OleColor foreground, std::optional<OleColor> background)
{
    auto* label = new ClickLabel(text, this);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ResolveColour(foreground));
    if (background) {
        p.setColor(QPalette::Window, ResolveColour(*background));
        label->setAutoFillBackground(true);
    }
    label->setPalette(p);
    PlaceTwips(label, left, top, width, height);
    return label;
}

ClickLabel* BorderlessWindow::AddPicture(const QString& art, const QString& tooltip, int left, int top, int width,
                                         int height)
{
    auto* picture = new ClickLabel(this);
    PlaceTwips(picture, left, top, width, height);
    // The pixmap is requested at the size PlaceTwips just set, so the placing must come first.
    picture->setPixmap(Art(art, picture->size()));
    picture->setToolTip(tooltip);
    picture->setCursor(HandCursor());
    if (art == QLatin1String("menu"))
        picture->setAccessibleName(QStringLiteral("Menu"));
    return picture;
}

TitleBar BorderlessWindow::AddTitleBar(const TitleBarDesign& design)
{
    TitleBar bar;
    if (design.icon) {
        bar.icon = new ClickLabel(this);
        const QRect& at = *design.icon;
        PlaceTwips(bar.icon, at.x(), at.y(), at.width(), at.height());
        bar.icon->setPixmap(Art(QStringLiteral("wordmere"), bar.icon->size()));
        bar.icon->setDecorative(true);
    }
    // The title has a fixed twips top of 90 and height of 300; only its left, width and font come
    // from the design.
    bar.title = AddLabel(design.text, design.left, 90, design.width, 300,
                         design.font.value_or(DesignFont(QStringLiteral("MS Sans Serif"), 9.75, true)),
                         RGBColour(0, 128, 128), kWhite);
    if (!design.objectName.isEmpty())
        bar.title->setObjectName(design.objectName);
    bar.title->setAlignment(Qt::AlignCenter);
    bar.drag = new DragByLabel(bar.title, this);
    if (design.minimise) {
        const QRect& at = *design.minimise;
        bar.minimise =
            AddPicture(QStringLiteral("minimize"), QStringLiteral("Minimize"), at.x(), at.y(), at.width(), at.height());
        connect(bar.minimise, &ClickLabel::clicked, this, &QWidget::showMinimized);
    }
    if (design.close) {
        const QRect& at = *design.close;
        bar.close = AddPicture(QStringLiteral("close"), QStringLiteral("Close"), at.x(), at.y(), at.width(), at.height());
        if (design.closeAction == TitleBarDesign::CloseAction::Close)
            connect(bar.close, &ClickLabel::clicked, this, &QWidget::close);
        else
            connect(bar.close, &ClickLabel::clicked, this, &QWidget::hide);
        // The close picture becomes the Escape target only when none is set yet, so an earlier
        // setEscapeAction is kept.
        if (!escape_)
            escape_ = bar.close;
    }
    return bar;
}

void BorderlessWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape does what the window's close picture does; keys the focused
    // control leaves alone arrive here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && escape_ && escape_->isVisible() &&
        escape_->isEnabled()) {
        event->accept();
        escape_->Activate();
        return;
    }
    // Any other key, or Escape with no visible and enabled target, goes on to the base handler.
    QWidget::keyPressEvent(event);
}

QPixmap BorderlessWindow::backgroundFor(QSize size) const
{
    // Lower than designed: the picture keeps its title band and its bottom
    // edge, and gives up the height in between.
    if (size.height() >= designSize_.height() || size.height() <= 0)
        return backgroundArt(background_, size);
    // The full design-height picture is made first, then its top part and its last bottom rows are
    // pasted together.
    QPixmap whole = backgroundArt(background_, QSize(size.width(), designSize_.height()));
    if (whole.isNull())
        return whole;
    const qreal ratio = whole.devicePixelRatio();
    QPixmap lower(QSize(size.width(), size.height()) * ratio);
    lower.setDevicePixelRatio(ratio);
    lower.fill(Qt::transparent);
    QPainter painter(&lower);
    // Example: a 100-pixel design drawn at 60 pixels keeps bottom = min(24, 30) = 24 rows. It
    // copies rows 0..35 for the top and rows 76..99 for the bottom, dropping the 40 rows in
    // between.
    const int bottom = std::min(kBackgroundBottom, size.height() / 2);
    const int top = size.height() - bottom;
    painter.drawPixmap(QRectF(0, 0, size.width(), top), whole, QRectF(0, 0, size.width() * ratio, top * ratio));
    painter.drawPixmap(QRectF(0, top, size.width(), bottom), whole,
                       QRectF(0, (designSize_.height() - bottom) * ratio, size.width() * ratio, bottom * ratio));
    return lower;
}

void BorderlessWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ResolveColour(kCyan));
    // The cached picture is rebuilt only when its logical size no longer matches the widget.
    if (backgroundPixmap_.isNull() || backgroundPixmap_.deviceIndependentSize().toSize() != size())
        backgroundPixmap_ = backgroundFor(size());
    painter.drawPixmap(0, 0, backgroundPixmap_);
}

void BorderlessWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        QTimer::singleShot(0, this, [this] { setWindowState(windowState() & ~Qt::WindowMaximized); });
    QWidget::changeEvent(event);
}

void BorderlessWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    // Growing back to the on-screen minimum is deferred to the event loop rather than resizing
    // from inside the resize event.
    const QSize grown = size().expandedTo(fit_->MinimumOnScreen(minimum_));
    if (grown != size())
        QTimer::singleShot(0, this, [this, grown] { resize(grown); });
    const int offset = height() - designSize_.height();
    // Example: 40 pixels below design, a 200-pixel box becomes 160 and a control designed at top
    // 300 moves to 260; max keeps heights from going negative.
    for (const auto& [widget, designHeight] : std::as_const(stretching_))
        widget->resize(widget->width(), std::max(0, designHeight + offset));
    for (const auto& [widget, designTop] : std::as_const(below_))
        widget->move(widget->x(), designTop + offset);
    ApplyRoundedShape(this, width(), height());
}

}  // namespace wm
