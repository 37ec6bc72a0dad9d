/*
 * Draws a percentage bar into a kept image. drawBar clears the image, prints the centred
 * percentage in the progress colour, then flips the filled part by exclusive or so the text
 * reverses colour there. layOut sizes the image to the area inside the border and keeps its old
 * pixels; paintEvent only copies the image and draws the caption over it. Only setValue redraws
 * the bar; the other setters record the property name and at most repaint or clear. Properties
 * pass through a PropertyBag with matching defaults.
 */
#include "controls/ProgressBar.h"

#include "controls/ColourShift.h"
#include "controls/PixelLines.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace wm {

namespace {

// Width of the border outline; the surface is inset by this plus one pixel of gap.
constexpr int kBorderWidth = 1;

QFont percentFont()
{
    QFont font;
    font.setPointSize(9);
    // Plain pixels only, so the exclusive-or fill turns each one exactly.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent)
{
    resize(200, 20);
    layOut();
}

int ProgressBar::PercentOf(int value, int max)
{
    // A zero max gives 0, which also covers 0 of 0.
    if (max == 0)
        return 0;
    const double percent = double(value) / double(max) * 100.0;
    if (!std::isfinite(percent))
        return 0;
    // Examples: 1 of 3 is 33.33 so 33; 5 of 200 is 2.5 so 2 by half to even; 150 of 100 is 150,
    // capped to 100.
    return std::min(100, RoundHalfEven(percent));
}

void ProgressBar::setMax(int max)
{
    max_ = max;
    changes_.Mark(QStringLiteral("Max"));
}

void ProgressBar::setValue(int value)
{
    value_ = value;
    // A value of 0 also clears the caption.
    if (value == 0)
        setCaption(QString());
    changes_.Mark(QStringLiteral("Value"));
    drawBar();
    // Assistive tools get the percentage shown, not the raw value.
    QAccessibleValueChangeEvent event(this, PercentOf(value_, max_));
    QAccessible::updateAccessibility(&event);
}

void ProgressBar::setHorizontal(bool on)
{
    horizontal_ = on;
    changes_.Mark(QStringLiteral("Horizontal"));
}

void ProgressBar::setShowBorder(bool on)
{
    showBorder_ = on;
    changes_.Mark(QStringLiteral("ShowBorder"));
    // Toggling the border changes the inset, so the surface is resized.
    layOut();
}

void ProgressBar::setBorderColor(OleColor colour)
{
    borderColor_ = colour;
    changes_.Mark(QStringLiteral("BorderColor"));
    update();
}

void ProgressBar::setBackColor(OleColor colour)
{
    backColor_ = colour;
    changes_.Mark(QStringLiteral("BackColor"));
    clearSurface();  // a new background clears the drawing
    update();
}

void ProgressBar::setProgressColor(OleColor colour)
{
    progressColor_ = colour;  // used from the next Value set
    changes_.Mark(QStringLiteral("ProgressColor"));
}

void ProgressBar::setCaption(const QString& caption)
{
    caption_ = caption;
    changes_.Mark(QStringLiteral("Caption"));
    update();
}

void ProgressBar::setCaptionColor(OleColor colour)
{
    captionColor_ = colour;
    changes_.Mark(QStringLiteral("CaptionColor"));
    update();
}

void ProgressBar::Refresh()
{
    layOut();
}

QRect ProgressBar::SurfaceRect() const
{
    // With a border, 1 pixel of outline plus 1 of gap on each side; without one, the full widget.
    const int inset = showBorder_ ? kBorderWidth + 1 : 0;
    return rect().adjusted(inset, inset, -inset, -inset);
}

void ProgressBar::layOut()
{
    // Never below 1x1, so the image stays usable when the widget is smaller than its insets.
    const QSize size = SurfaceRect().size().expandedTo(QSize(1, 1));
    if (surface_.size() != size) {
        // The surface keeps its drawing; new parts take the back colour.
        QImage grown(size, QImage::Format_RGB32);
        grown.fill(ResolveColour(backColor_));
        if (!surface_.isNull()) {
            QPainter painter(&grown);
            // Old pixels stay at the top left. Shrinking crops them; growing adds back-colour
            // strips at the right and bottom.
            painter.drawImage(0, 0, surface_);
        }
        surface_ = grown;
    }
    update();
}

QRect ProgressBar::CaptionRect() const
{
    if (caption_.isEmpty())
        return QRect();
    const QFontMetrics metrics(font());
    const QSize size(metrics.horizontalAdvance(caption_), metrics.height());
    // The caption's box sits at the left edge, centred vertically by the font's line height. An
    // empty caption gives an empty rect.
    return QRect(QPoint(0, (height() - size.height()) / 2), size);
}

void ProgressBar::clearSurface()
{
    surface_.fill(ResolveColour(backColor_));
}

void ProgressBar::printPercent(const QString& text)
{
    const QFont font = percentFont();
    const QFontMetrics metrics(font);
    // The text is centred in the surface less two pixels, the same w and h that drawBar uses for
    // the fill.
    const int w = surface_.width() - 2;
    const int h = surface_.height() - 2;
    const int textWidth = metrics.horizontalAdvance(text);
    const int textHeight = metrics.height();
    QPainter painter(&surface_);
    painter.setFont(font);
    painter.setPen(ResolveColour(progressColor_));
    painter.drawText(QRect((w - textWidth) / 2, (h - textHeight) / 2, textWidth, textHeight), Qt::AlignLeft | Qt::AlignTop,
                     text);
}

void ProgressBar::drawBar()
{
    // Geometry set while hidden reaches resizeEvent only at show.
    if (surface_.size() != SurfaceRect().size().expandedTo(QSize(1, 1)))
        layOut();
    clearSurface();
    const int percent = PercentOf(value_, max_);
    const QString text = QString::number(percent) + u'%';
    printPercent(text);
    if (percent != 0) {
        // Filling twice by exclusive or, once in the progress colour and once
        // in the back colour: background turns progress colour, text pixels
        // turn back colour, and nothing changes outside the box.
        const int w = surface_.width() - 2;
        const int h = surface_.height() - 2;
        // The box between two corners, both included.
        auto corners = [](int x1, int y1, int x2, int y2) {
            return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
        };
        // Horizontal fills columns 1 to percent * w / 100 and rows 1 to h, e.g. w 194 at 50% gives
        // columns 1..97. Vertical fills every column and the rows from h + 1 - percent * h / 100
        // to h, e.g. h 16 at 50% gives rows 9..16, so it grows from the bottom.
        QRect box = horizontal_ ? corners(1, 1, percent * w / 100, h) : corners(w, h, 1, h + 1 - percent * h / 100);
        // Clipping to the image keeps the scanLine writes in bounds.
        box = box.intersected(surface_.rect());
        // XOR of the two colours, masked to the RGB bits so the alpha byte of each RGB32 pixel is
        // left as it is.
        const QRgb flip = (ResolveColour(progressColor_).rgb() ^ ResolveColour(backColor_).rgb()) & 0xFFFFFF;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            // Format_RGB32 rows are arrays of QRgb, so each pixel is flipped in place.
            auto* line = reinterpret_cast<QRgb*>(surface_.scanLine(y));
            for (int x = box.left(); x <= box.right(); ++x)
                line[x] ^= flip;
        }
    } else {
        // With nothing to fill, the surface is cleared and the text printed again, leaving
        // progress-colour digits on the back colour.
        clearSurface();
        printPercent(text);
    }
    update();
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ResolveColour(backColor_));
    if (showBorder_)
        OutlineRect(painter, 0, 0, width(), height(), ResolveColour(borderColor_));
    painter.drawImage(SurfaceRect().topLeft(), surface_);
    if (!caption_.isEmpty()) {
        painter.setPen(ResolveColour(captionColor_));
        // The caption is drawn after the surface, so it sits on top of the bar in its own colour.
        painter.drawText(CaptionRect(), Qt::AlignLeft | Qt::AlignVCenter, caption_);
    }
}

void ProgressBar::resizeEvent(QResizeEvent*)
{
    layOut();
}

QVariantMap ProgressBar::SaveProperties() const
{
    PropertyBag bag;
    bag.Write(QStringLiteral("Max"), max_, 100);
    bag.Write(QStringLiteral("Value"), value_, 0);
    bag.Write(QStringLiteral("Horizontal"), horizontal_, true);
    bag.Write(QStringLiteral("ShowBorder"), showBorder_, true);
    bag.Write(QStringLiteral("BorderColor"), borderColor_, OleColor(0));
    bag.Write(QStringLiteral("BackColor"), backColor_, kWhite);
    bag.Write(QStringLiteral("ProgressColor"), progressColor_, RGBColour(0, 0, 255));
    bag.Write(QStringLiteral("Caption"), caption_, QString());
    bag.Write(QStringLiteral("CaptionColor"), captionColor_, OleColor(0));
    return bag.values();
}

void ProgressBar::LoadProperties(const QVariantMap& values)
{
    const PropertyBag bag(values);
    // Fields are assigned directly, so no change names are recorded and setValue never runs.
    max_ = bag.Read(QStringLiteral("Max"), 100).toInt();
    value_ = bag.Read(QStringLiteral("Value"), 0).toInt();
    horizontal_ = bag.Read(QStringLiteral("Horizontal"), true).toBool();
    showBorder_ = bag.Read(QStringLiteral("ShowBorder"), true).toBool();
    borderColor_ = bag.Read(QStringLiteral("BorderColor"), OleColor(0)).toUInt();
    backColor_ = bag.Read(QStringLiteral("BackColor"), kWhite).toUInt();
    progressColor_ = bag.Read(QStringLiteral("ProgressColor"), RGBColour(0, 0, 255)).toUInt();
    caption_ = bag.Read(QStringLiteral("Caption"), QString()).toString();
    captionColor_ = bag.Read(QStringLiteral("CaptionColor"), OleColor(0)).toUInt();
    layOut();
    // The surface ends blank in the back colour, and the loaded value is not drawn until setValue
    // runs.
    clearSurface();
}

}  // namespace wm
