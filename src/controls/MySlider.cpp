/*
 * Draws a value bar into an off-screen image and lets the user set the value by mouse or keys.
 * Setters store a field, record its name in the change set and mostly call redraw, which repaints
 * the image, clamps and rounds the value into value_ and schedules a paint; paintEvent only copies
 * that image inside the border. Mouse and key handlers turn input into a value through ValueAt or
 * KeyStep, pass it to setValue, then emit ChangedManual or Scroll. SaveProperties and
 * LoadProperties pass the fields through a PropertyBag with matching defaults.
 */
#include "controls/MySlider.h"

#include "controls/ColourShift.h"
#include "controls/MousePointer.h"
#include "controls/PixelLines.h"
#include "ui/Twips.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace wm {

namespace {

// Gap between the outer edge and the drawing image on all four sides, converted to pixels by
// TwipsToPixels each time it is used.
constexpr int kSurfaceInsetTwips = 30;

}  // namespace

MySlider::MySlider(QWidget* parent) : QWidget(parent)
{
    resize(100, 20);
}

QRect MySlider::SurfaceRect() const
{
    const int inset = TwipsToPixels(kSurfaceInsetTwips);
    return rect().adjusted(inset, inset, -inset, -inset);
}

void MySlider::scale(double* first, double* last) const
{
    // An ordered range puts min_ at the left when horizontal and max_ at the top when vertical, so
    // values grow upward. When min_ is not below max_ the scale falls back to 0..100, which also
    // keeps last - first nonzero for the divisions that use it.
    if (min_ < max_) {
        *first = horizontal_ ? min_ : max_;
        *last = horizontal_ ? max_ : min_;
    } else {
        *first = 0;  // fixed scale: 0 at the left (or top)
        *last = 100;
    }
}

float MySlider::ValueAt(const QPoint& point) const
{
    const QRect surface = SurfaceRect();
    double first = 0;
    double last = 0;
    scale(&first, &last);
    const double extent = horizontal_ ? surface.width() : surface.height();
    const double offset = horizontal_ ? point.x() - surface.left() : point.y() - surface.top();
    // A zero-size surface returns the first edge's value. Otherwise the map is linear, e.g.
    // horizontal, range 0..100, extent 200 and offset 50 gives 25. Points outside the surface give
    // values beyond the range, which redraw clamps.
    if (extent <= 0)
        return float(first);
    return float(first + (last - first) * offset / extent);
}

void MySlider::redraw(float v)
{
    const QRect area = SurfaceRect();
    // At least 1x1, so the image is never null even when the inset eats the whole control. The
    // image is rebuilt only when its size changes.
    const QSize size = area.size().expandedTo(QSize(1, 1));
    if (surface_.size() != size)
        surface_ = QImage(size, QImage::Format_RGB32);
    surface_.fill(ResolveColour(backColor_));

    // k is 2% of the range, so the thumb band drawn below spans 4k, or 8% of it; with 0..100, a
    // value of 50 gives a thumb from 42 to 50.
    const double k = (double(max_) - double(min_)) * 0.02;
    const double low = std::min(min_, max_);
    const double high = std::max(min_, max_);
    // Both values are clamped to the range whichever way round min_ and max_ are.
    const double drawn = std::clamp(double(v), low, high);
    const double secondary = std::clamp(double(value1_), low, high);

    double first = 0;
    double last = 0;
    scale(&first, &last);
    const double extent = horizontal_ ? size.width() : size.height();
    // Pixel offset of a value along the bar, measured from the surface's left or top edge.
    auto position = [&](double value) { return (value - first) / (last - first) * extent; };

    // A band from `from` to `to` across the bar, cut off at the surface's edges.
    QPainter painter(&surface_);
    auto band = [&](double from, double to, OleColor colour) {
        double a = position(from);
        double b = position(to);
        // A vertical scale runs from max to min, so the two positions can come out reversed.
        if (a > b)
            std::swap(a, b);
        // The rounded ends are cut to 0..extent, and a band with no width draws nothing.
        const int start = std::max(0, int(std::lround(a)));
        const int end = std::min(int(extent), int(std::lround(b)));
        if (end <= start)
            return;
        if (horizontal_)
            painter.fillRect(start, 0, end - start, size.height(), ResolveColour(colour));
        else
            painter.fillRect(0, start, size.width(), end - start, ResolveColour(colour));
    };
    // Order matters: the secondary band goes first so the main band covers it where they overlap,
    // and the thumb covers both.
    band(min_, secondary, progressColor1_);
    band(min_, drawn, progressColor_);
    if (workAsSlider_)
        band(drawn - 4 * k, drawn, progressColor2_);
    painter.end();

    const float before = value_;
    // The stored value is the clamped value rounded half to even, e.g. 2.5 becomes 2, and 150 in
    // range 0..100 becomes 100. The accessibility event fires only when this differs from value_
    // as it was on entry.
    value_ = float(RoundHalfEven(drawn));
    update();
    if (value_ != before) {
        QAccessibleValueChangeEvent event(this, value_);
        QAccessible::updateAccessibility(&event);
    }
}

void MySlider::setValue(float value)
{
    // value_ is set first, then redraw replaces it with its clamped, rounded form. Change is
    // emitted even when the value did not move.
    value_ = value;
    redraw(value);
    changed(QStringLiteral("Value"));
    emit Change();
}

void MySlider::setValue1(float value)
{
    value1_ = value;
    // The main value is redrawn unchanged so the secondary band picks up the new value1_.
    redraw(value_);
    changed(QStringLiteral("Value1"));
    emit Change();
}

void MySlider::setMin(float value)
{
    // Only stores the bound and records its name; the drawing stays as it was until a later call
    // runs redraw.
    min_ = value;
    changed(QStringLiteral("Min"));
}

void MySlider::setMax(float value)
{
    max_ = value;
    changed(QStringLiteral("Max"));
}

void MySlider::setProgressColor(OleColor colour)
{
    progressColor_ = colour;
    changed(QStringLiteral("ProgressColor"));
    redraw(value_);
}

void MySlider::setProgressColor1(OleColor colour)
{
    progressColor1_ = colour;
    changed(QStringLiteral("ProgressColor1"));
    redraw(value_);
}

void MySlider::setProgressColor2(OleColor colour)
{
    progressColor2_ = colour;
    changed(QStringLiteral("ProgressColor2"));
    redraw(value_);
}

void MySlider::setBackColor(OleColor colour)
{
    backColor_ = colour;
    changed(QStringLiteral("BackColor"));
    redraw(value_);
}

void MySlider::setBorderColor(OleColor colour)
{
    borderColor_ = colour;
    changed(QStringLiteral("BorderColor"));
    redraw(value_);
}

void MySlider::setHorizontal(bool on)
{
    horizontal_ = on;
    changed(QStringLiteral("Horizontal"));
    redraw(value_);
}

void MySlider::setWorkAsSlider(bool on)
{
    workAsSlider_ = on;
    // Only a working slider takes keyboard focus, which keyPressEvent relies on.
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    changed(QStringLiteral("WorkAsSlider"));
    redraw(value_);
}

void MySlider::setMousePointer(int pointer)
{
    mousePointer_ = pointer;
    // The icon is applied again with the pointer, so a switch to or from the custom number takes
    // effect at once.
    ApplyMousePointer(this, mousePointer_, mouseIcon_);
    changed(QStringLiteral("MousePointer"));
}

void MySlider::setMouseIcon(const QImage& icon)
{
    mouseIcon_ = icon;
    ApplyMousePointer(this, mousePointer_, mouseIcon_);
    changed(QStringLiteral("MouseIcon"));
}

void MySlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The border is a one-pixel outline at the widget's edge. The cached surface is drawn at the
    // inset, so no bands are recomputed here.
    painter.fillRect(rect(), ResolveColour(backColor_));
    OutlineRect(painter, 0, 0, width(), height(), ResolveColour(borderColor_));
    painter.drawImage(SurfaceRect().topLeft(), surface_);
    if (hasFocus() && showFocus_) {
        // Dots in black over white, seen over any colour of the bands.
        const QRect frame = rect().adjusted(1, 1, -2, -2);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(frame);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(frame);
    }
}

void MySlider::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // The dotted frame shows only for keyboard-like focus; focus from a click, window activation
    // or a popup leaves it hidden.
    showFocus_ = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MouseFocusReason;
    update();
}

float MySlider::KeyStep() const
{
    const float range = std::abs(max_ - min_);
    // Rounded to nearest with halves away from zero: range 100 gives 5, range 30 gives 1.5 so 2,
    // range 10 gives 0.5 so 1, and any smaller range also gives 1.
    return std::max(1.0f, std::round(range / 20.0f));
}

void MySlider::keyPressEvent(QKeyEvent* event)
{
    // Outside slider mode every key passes to the base class untouched.
    if (!workAsSlider_) {
        QWidget::keyPressEvent(event);
        return;
    }
    const float low = std::min(min_, max_);
    const float high = std::max(min_, max_);
    const float step = KeyStep();
    float target = value_;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        target = value_ - step;
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        target = value_ + step;
        break;
    case Qt::Key_PageDown:
        target = value_ - 4 * step;
        break;
    case Qt::Key_PageUp:
        target = value_ + 4 * step;
        break;
    case Qt::Key_Home:
        // Home and End jump to the numeric low and high ends whatever the orientation.
        target = low;
        break;
    case Qt::Key_End:
        target = high;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // As a press and a drag of the mouse: the value, then the user's change.
    setValue(std::clamp(target, low, high));
    emit ChangedManual();
    event->accept();
}

void MySlider::resizeEvent(QResizeEvent*)
{
    redraw(value_);
}

void MySlider::mousePressEvent(QMouseEvent* event)
{
    // Only a press in slider mode starts a drag, so moves after a press outside it are ignored.
    if (!workAsSlider_)
        return;
    dragging_ = true;
    setValue(ValueAt(event->position().toPoint()));
    emit ChangedManual();
}

void MySlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!workAsSlider_ || !dragging_)
        return;
    // Each drag step sets the value from the pointer's position and emits Scroll instead of
    // ChangedManual.
    setValue(ValueAt(event->position().toPoint()));
    emit Scroll();
}

void MySlider::mouseReleaseEvent(QMouseEvent*)
{
    // Ends the drag and emits ChangedManual on every release, whether or not the control is in
    // slider mode.
    dragging_ = false;
    emit ChangedManual();
}

QVariantMap MySlider::SaveProperties() const
{
    PropertyBag bag;
    // A property is saved only when it differs from the default given here, which must match the
    // default LoadProperties reads.
    bag.Write(QStringLiteral("Value"), value_, 0.0f);
    bag.Write(QStringLiteral("Value1"), value1_, 0.0f);
    bag.Write(QStringLiteral("Min"), min_, 0.0f);
    bag.Write(QStringLiteral("Max"), max_, 100.0f);
    bag.Write(QStringLiteral("ProgressColor"), progressColor_, RGBColour(255, 0, 0));
    bag.Write(QStringLiteral("ProgressColor1"), progressColor1_, RGBColour(255, 255, 0));
    bag.Write(QStringLiteral("ProgressColor2"), progressColor2_, RGBColour(0, 0, 255));
    bag.Write(QStringLiteral("BackColor"), backColor_, kWhite);
    bag.Write(QStringLiteral("BorderColor"), borderColor_, OleColor(0));
    bag.Write(QStringLiteral("Horizontal"), horizontal_, true);
    // The saved default is true, unlike the member's initial false, so a new slider that keeps
    // false saves the key.
    bag.Write(QStringLiteral("WorkAsSlider"), workAsSlider_, true);
    bag.Write(QStringLiteral("MousePointer"), mousePointer_, 0);
    // A null icon is stored as an empty QVariant, so it equals the default and is left out.
    bag.Write(QStringLiteral("MouseIcon"), mouseIcon_.isNull() ? QVariant() : QVariant(mouseIcon_), QVariant());
    return bag.values();
}

void MySlider::LoadProperties(const QVariantMap& values)
{
    const PropertyBag bag(values);
    // Fields are assigned directly and skip the setters, so no names are recorded as changed, and
    // focus policy and cursor are applied by hand below.
    value_ = bag.Read(QStringLiteral("Value"), 0.0f).toFloat();
    value1_ = bag.Read(QStringLiteral("Value1"), 0.0f).toFloat();
    min_ = bag.Read(QStringLiteral("Min"), 0.0f).toFloat();
    max_ = bag.Read(QStringLiteral("Max"), 100.0f).toFloat();
    progressColor_ = bag.Read(QStringLiteral("ProgressColor"), RGBColour(255, 0, 0)).toUInt();
    progressColor1_ = bag.Read(QStringLiteral("ProgressColor1"), RGBColour(255, 255, 0)).toUInt();
    progressColor2_ = bag.Read(QStringLiteral("ProgressColor2"), RGBColour(0, 0, 255)).toUInt();
    backColor_ = bag.Read(QStringLiteral("BackColor"), kWhite).toUInt();
    borderColor_ = bag.Read(QStringLiteral("BorderColor"), OleColor(0)).toUInt();
    horizontal_ = bag.Read(QStringLiteral("Horizontal"), true).toBool();
    workAsSlider_ = bag.Read(QStringLiteral("WorkAsSlider"), true).toBool();
    setFocusPolicy(workAsSlider_ ? Qt::StrongFocus : Qt::NoFocus);
    mousePointer_ = bag.Read(QStringLiteral("MousePointer"), 0).toInt();
    mouseIcon_ = bag.Read(QStringLiteral("MouseIcon"), QVariant()).value<QImage>();
    ApplyMousePointer(this, mousePointer_, mouseIcon_);
    // Redrawing last, after every field is read, clamps and rounds the loaded value to the loaded
    // range.
    redraw(value_);
}

}  // namespace wm
