/*
 * Paints a button into an image from a ButtonLook. LayOutButton places picture and caption inside
 * a box inset 4 pixels, fitting the caption with FitCaption; PaintButton then draws background,
 * frame, picture, focus rectangle and caption, in that order, at the device pixel ratio. Style 3
 * is a gradient button drawn whole by styleThree and cut to RoundedButtonRegion; style 2 is flat,
 * filled on hover and press; styles 0 and 1 get bevelled frames; style 4 gets none.
 */
#include "controls/ButtonPainter.h"

#include "controls/ColourShift.h"
#include "controls/PixelLines.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegion>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace wm {

namespace {

constexpr int kInset = 4;  // the content box and the focus rectangle
constexpr int kGap = 4;    // between picture and caption

// Outlines bevel+1 nested rings, each a step darker than the one inside it, so the outermost is
// darkest; then redraws their top and left edges stepping lighter, so the outermost top left is
// lightest and the button looks raised.
void raisedFrame(QPainter& p, const ButtonLook& look, int depth)
{
    const int w = look.width;
    const int h = look.height;
    QColor run = look.back;
    for (int i = look.bevel; i >= 0; --i) {
        run = Darken(run, depth);
        OutlineRect(p, i, i, w - i, h - i, run);
    }
    run = look.back;
    for (int i = look.bevel; i >= 0; --i) {
        run = Lighten(run, depth);
        HorizontalLine(p, i, w - i - 1, i, run);
        VerticalLine(p, i, i, h - i - 1, run);
    }
}

// raisedFrame with lightening and darkening swapped, so the outer top left is darkest and the
// button looks pushed in.
void sunkenFrame(QPainter& p, const ButtonLook& look)
{
    const int w = look.width;
    const int h = look.height;
    QColor run = look.back;
    for (int i = look.bevel; i >= 0; --i) {
        run = Lighten(run, look.bevelDepth);
        OutlineRect(p, i, i, w - i, h - i, run);
    }
    run = look.back;
    for (int i = look.bevel; i >= 0; --i) {
        run = Darken(run, look.bevelDepth);
        HorizontalLine(p, i, w - i - 1, i, run);
        VerticalLine(p, i, i, h - i - 1, run);
    }
}

// The one-pixel frame: outline in `outline` with top and left in `topLeft`.
void flatFrame(QPainter& p, int w, int h, const QColor& outline, const QColor& topLeft)
{
    OutlineRect(p, 0, 0, w, h, outline);
    HorizontalLine(p, 0, w - 1, 0, topLeft);
    VerticalLine(p, 0, 0, h - 1, topLeft);
}

// Marks the default or focused button: bevelled buttons get raisedFrame with a depth three steps
// deeper; others get a one-pixel frame drawn with width and height one less than flatFrame's.
void defaultFrame(QPainter& p, const ButtonLook& look)
{
    if (look.bevel > 1) {
        raisedFrame(p, look, look.bevelDepth + 3);
        return;
    }
    const int w = look.width - 1;
    const int h = look.height - 1;
    OutlineRect(p, 0, 0, w, h, look.buttonShadow);
    HorizontalLine(p, 0, w - 1, 0, look.highlight3D);
    VerticalLine(p, 0, 0, h - 1, look.highlight3D);
}

// Colours the pixel diagonally inside each corner, next to the pixels RoundedButtonRegion cuts
// away.
void cornerPixels(QPainter& p, int w, int h, const QColor& colour)
{
    SetPixel(p, 1, 1, colour);
    SetPixel(p, 1, h - 2, colour);
    SetPixel(p, w - 2, 1, colour);
    SetPixel(p, w - 2, h - 2, colour);
}

void styleThree(QPainter& p, const ButtonLook& look)
{
    const int w = look.width;
    const int h = look.height;
    p.fillRect(0, 0, w, h, look.back);
    // b, the back colour lightened by 48, is the base of every shade below.
    const QColor b = Lighten(look.back, 48);
    const QColor hover = look.defaultColors ? QColor(225, 153, 71) : look.colorHover;
    const QColor focus = look.defaultColors ? QColor(140, 170, 230) : look.colorPressed;

    if (!look.enabled) {
        p.fillRect(0, 0, w, h, Darken(b, 24));
        OutlineRect(p, 0, 0, w, h, Darken(b, 84));
        cornerPixels(p, w, h, Darken(b, 72));
        return;
    }
    if (!look.pressed) {
        // Row y is darkened by 25*y/h, rounded half to even; e.g. h 20, row 10 darkens by 12.5, so
        // by 12, and the last row by 25.
        for (int y = 1; y <= h; ++y)
            HorizontalLine(p, 0, w, y, Darken(b, RoundHalfEven(25.0 * y / h)));
        OutlineRect(p, 0, 0, w, h, look.darkShadow3D);
        cornerPixels(p, w, h, look.darkShadow3D);
        // Focus is drawn first and hover after, so a button that is both shows the hover ring.
        if (look.focused) {
            OutlineRect(p, 1, 2, w - 1, h - 2, focus);
            HorizontalLine(p, 2, w - 2, h - 2, Darken(focus, 33));
            HorizontalLine(p, 2, w - 2, 1, Lighten(focus, 65));
            HorizontalLine(p, 1, w - 1, 2, Lighten(focus, 50));
            VerticalLine(p, 2, 3, h - 3, Lighten(focus, 31));
            VerticalLine(p, w - 3, 3, h - 3, Lighten(focus, 31));
        } else {
            HorizontalLine(p, 2, w - 2, h - 2, Darken(b, 48));
            HorizontalLine(p, 1, w - 2, h - 3, Darken(b, 32));
            VerticalLine(p, w - 2, 2, h - 2, Darken(b, 36));
            VerticalLine(p, w - 3, 3, h - 3, Darken(b, 24));
            HorizontalLine(p, 2, w - 2, 1, Lighten(b, 16));
            HorizontalLine(p, 1, w - 2, 2, Lighten(b, 10));
            VerticalLine(p, 1, 2, h - 2, Darken(b, 5));
            VerticalLine(p, 2, 3, h - 3, Darken(b, 10));
        }
        if (look.hovered) {
            OutlineRect(p, 1, 2, w - 1, h - 2, hover);
            HorizontalLine(p, 2, w - 2, h - 2, Darken(hover, 40));
            HorizontalLine(p, 2, w - 2, 1, Lighten(hover, 90));
            HorizontalLine(p, 1, w - 1, 2, Lighten(hover, 35));
            VerticalLine(p, 2, 3, h - 3, Lighten(hover, 20));
            VerticalLine(p, w - 3, 3, h - 3, Lighten(hover, 20));
        }
        return;
    }
    const QColor r = Darken(b, 32);
    // Pressed, the gradient runs the other way: row h-i darkens r by 15*i/h, so with h 20 the top
    // row darkens by 15 and the bottom row by 1.
    for (int i = 1; i <= h; ++i)
        HorizontalLine(p, 0, w, h - i, Darken(r, RoundHalfEven(15.0 * i / h)));
    OutlineRect(p, 0, 0, w, h, look.darkShadow3D);
    cornerPixels(p, w, h, look.darkShadow3D);
    // Edge shading is swapped from the raised look, light at bottom and right and dark at top and
    // left.
    HorizontalLine(p, 2, w - 2, h - 2, Lighten(r, 16));
    HorizontalLine(p, 1, w - 2, h - 3, Lighten(r, 10));
    VerticalLine(p, w - 2, 2, h - 2, Lighten(r, 5));
    VerticalLine(p, w - 3, 3, h - 3, r);
    HorizontalLine(p, 2, w - 2, 1, Darken(r, 32));
    HorizontalLine(p, 1, w - 2, 2, Darken(r, 24));
    VerticalLine(p, 1, 2, h - 2, Darken(r, 32));
    VerticalLine(p, 2, 2, h - 2, Darken(r, 22));
}

void background(QPainter& p, const ButtonLook& look)
{
    const QRect all(0, 0, look.width, look.height);
    // The copied window background shows only for a transparent button with an image, and not for
    // a pressed style-2 button, whose fill covers the whole area anyway.
    const bool copyWindow = look.transparent && !look.windowBackground.isNull() && (look.style != 2 || !look.pressed);
    if (copyWindow)
        p.drawImage(0, 0, look.windowBackground);
    else
        p.fillRect(all, look.back);
    if (look.style != 2)
        return;
    // Pressed takes precedence over hovered; with default colours both fills derive from the
    // highlight colour.
    if (look.pressed) {
        p.fillRect(all, look.defaultColors ? DefaultPressedColour(look.highlight) : look.colorPressed);
    } else if (look.hovered) {
        p.fillRect(all, look.defaultColors ? DefaultHoverColour(look.highlight) : look.colorHover);
    }
}

void frame(QPainter& p, const ButtonLook& look)
{
    const int w = look.width;
    const int h = look.height;
    // Style 2 outlines in the text colour, always when showBorder is set, otherwise only under the
    // pointer.
    if (look.style == 2) {
        if (look.showBorder || look.hovered)
            OutlineRect(p, 0, 0, w, h, look.fore);
        return;
    }
    if (look.style != 0 && look.style != 1)
        return;
    // Style 0 is raised at rest, style 1 only when hovered and without a frame otherwise; both
    // sink when pressed.
    const bool raised = !look.pressed && (look.hovered || look.style == 0);
    if (look.pressed) {
        if (look.bevel > 1)
            sunkenFrame(p, look);
        else
            flatFrame(p, w, h, look.highlight3D, look.buttonShadow);
    } else if (raised) {
        if (look.bevel > 1)
            raisedFrame(p, look, look.bevelDepth);
        else
            flatFrame(p, w, h, look.buttonShadow, look.highlight3D);
    }
    // Drawn over the normal frame, for the default button and for a focused style-0 button that is
    // not pressed.
    if (look.isDefault || (look.style == 0 && look.focused && !look.pressed))
        defaultFrame(p, look);
}

// The picture, mask colour left out, at the drawn size in device pixels.
QImage preparedPicture(const ButtonLook& look, QSize drawn)
{
    QImage image = look.picture.image.convertToFormat(QImage::Format_ARGB32);
    const qreal ratio = look.devicePixelRatio > 0 ? look.devicePixelRatio : 1.0;
    // E.g. a 16 by 16 box at ratio 1.5 gives a 24 by 24 image.
    const QSize device = (QSizeF(drawn) * ratio).toSize();
    if (look.picture.kind == Picture::Kind::Bitmap) {
        // Bitmaps lose each pixel whose red, green and blue match the mask colour, alpha ignored,
        // and are scaled without smoothing so their pixels stay hard; other pictures are scaled
        // smoothly.
        const QRgb mask = look.maskColor.rgb() & 0xFFFFFF;
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0xFFFFFF) == mask)
                    line[x] = 0;
        }
        if (image.size() != device)
            image = image.scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    } else if (image.size() != device) {
        image = image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage silhouette(const QImage& image, const QColor& colour)
{
    QImage result = image;  // keeps the device pixel ratio
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if (qAlpha(line[x]) >= 128)
                line[x] = colour.rgb();
            else
                line[x] = 0;
    }
    return result;
}

void picture(QPainter& p, const ButtonLook& look, const QRect& box)
{
    if (look.picture.isNull() || box.isEmpty())
        return;
    const QImage image = preparedPicture(look, box.size());
    QPoint at = box.topLeft();
    // A disabled picture is embossed: a highlight silhouette one pixel down and right, with the
    // shadow silhouette over it.
    if (!look.enabled) {
        p.drawImage(at + QPoint(1, 1), silhouette(image, look.highlight3D));
        p.drawImage(at, silhouette(image, look.buttonShadow));
        return;
    }
    // Pressed, a button of any style but 2 shifts its picture one pixel down and right; a hovered
    // style-2 picture lifts three pixels up and left over a grey silhouette left in its place.
    if (look.pressed && look.style != 2) {
        at += QPoint(1, 1);
    } else if (look.style == 2 && look.hovered && !look.pressed) {
        p.drawImage(at, silhouette(image, QColor(146, 146, 146)));
        at -= QPoint(3, 3);
    }
    p.drawImage(at, image);
}

void caption(QPainter& p, const ButtonLook& look, const ButtonLayout& layout)
{
    if (layout.captionText.isEmpty())
        return;
    QRect box = layout.captionBox;
    if (look.pressed && look.style != 2)
        box.translate(1, 1);
    p.setFont(look.font);
    // Whatever the font's hinting makes of the measured lines, nothing of the
    // caption is drawn outside the content box (the press offset aside).
    p.setClipRect(layout.contentBox.adjusted(0, 0, 1, 1));
    if (!look.enabled) {
        p.setPen(look.highlight3D);
        p.drawText(box.translated(1, 1), CaptionTextFlags(), layout.captionText);
        p.setPen(look.buttonShadow);
    } else {
        p.setPen(look.fore);
    }
    p.drawText(box, CaptionTextFlags(), layout.captionText);
}

// The dotted focus rectangle, inverted into the pixels like the system's;
// each pixel of the drawing is `ratio` x `ratio` pixels of the image.
void focusRectangle(QImage& image, qreal ratio, int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    // Logical pixel x covers image pixels int(x*ratio) up to int((x+1)*ratio), at least one; e.g.
    // at ratio 1.5, x 0 covers pixel 0 and x 1 covers pixels 1 and 2.
    auto invert = [&image, ratio](int x, int y) {
        const int left = int(x * ratio);
        const int top = int(y * ratio);
        const int right = std::max(left + 1, int((x + 1) * ratio));
        const int bottom = std::max(top + 1, int((y + 1) * ratio));
        for (int dy = top; dy < bottom; ++dy)
            for (int dx = left; dx < right; ++dx)
                if (dx >= 0 && dy >= 0 && dx < image.width() && dy < image.height()) {
                    const QRgb pixel = image.pixel(dx, dy);
                    // Each channel is inverted and alpha set to full, so a transparent pixel
                    // becomes opaque white.
                    image.setPixel(dx, dy, qRgba(255 - qRed(pixel), 255 - qGreen(pixel), 255 - qBlue(pixel), 255));
                }
    };
    // Every second pixel; the sides start two rows down and stop before the last row, so they do
    // not touch the top and bottom rows.
    for (int x = x1; x < x2; x += 2) {
        invert(x, y1);
        invert(x, y2 - 1);
    }
    for (int y = y1 + 2; y < y2 - 1; y += 2) {
        invert(x1, y);
        invert(x2 - 1, y);
    }
}

// The visible part of a caption line: "&&" shows one "&", a single "&" none.
int lineWidth(const QFontMetrics& metrics, const QString& line)
{
    return metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, line).width();
}

QString elided(const QFontMetrics& metrics, const QString& text, int width)
{
    // Ends in an ellipsis to fit, counting a single "&" as unseen; a negative width counts as 0.
    return metrics.elidedText(text, Qt::ElideRight, std::max(0, width), Qt::TextShowMnemonic);
}

}  // namespace

int CaptionTextFlags()
{
    return Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
}

QColor DefaultHoverColour(const QColor& highlight)
{
    // Both derive from the highlight colour by AddCapped; the pressed colour uses 15 less for the
    // first two amounts.
    return AddCapped(highlight, 221, 204, 158);
}
QColor DefaultPressedColour(const QColor& highlight)
{
    return AddCapped(highlight, 206, 189, 158);
}

// Breaks the caption into lines that fit the width, drops the lines the height cannot hold, and
// sets cut whenever text was elided or does not fit.
FittedCaption FitCaption(const QString& caption, const QFont& font, QSize room)
{
    FittedCaption fitted;
    if (caption.isEmpty())
        return fitted;
    const QFontMetrics metrics(font);
    // One pixel of margin on the left and on the right.
    const int width = std::max(0, room.width() - 2);
    const QString space = QStringLiteral(" ");

    // Each line of the caption, broken at spaces where it is too wide.
    QStringList lines;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // A paragraph (split at CR LF, CR or LF) that fits stays one line; a wider one is filled word
    // by word, and a word wider than the room is elided on a line of its own.
    for (const QString& paragraph : caption.split(lineBreak)) {
        if (lineWidth(metrics, paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        QString line;
        // Empty words are skipped and the rest joined with one space, so runs of spaces collapse
        // in a wrapped paragraph.
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + space + word;
            if (lineWidth(metrics, longer) <= width) {
                line = longer;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            line = word;
            if (lineWidth(metrics, line) > width) {
                lines << elided(metrics, line, width);
                fitted.cut = true;
                line.clear();
            }
        }
        // The last partial line is kept; the second test adds an empty line only while there are
        // no lines yet, so the list is never empty.
        if (!line.isEmpty() || lines.isEmpty())
            lines << line;
    }

    // As many lines as the height holds; the last one kept takes the rest
    // of the caption and ends in an ellipsis where that does not fit.
    auto heightOf = [&metrics](const QStringList& shown) {
        return metrics.size(Qt::TextShowMnemonic, shown.join(u'\n')).height();
    };
    // Lines are dropped from the end until the rest fits or one remains; the dropped words join
    // the last kept line, which is then elided. E.g. three lines where two fit: the second line
    // takes the third's words and ends in an ellipsis.
    if (lines.size() > 1 && heightOf(lines) > room.height()) {
        QStringList kept = lines;
        while (kept.size() > 1 && heightOf(kept) > room.height())
            kept.removeLast();
        const QStringList rest = lines.mid(kept.size());
        const QString last = kept.last() + space + rest.join(space);
        kept.last() = elided(metrics, last, width);
        fitted.cut = true;
        lines = kept;
    }
    if (heightOf(lines) > room.height())
        fitted.cut = true;  // not even one line fits: it is clipped

    fitted.text = lines.join(u'\n');
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, lineWidth(metrics, line));
    // Widest line plus the two margin pixels, and the text height, each capped to the room; e.g.
    // widest 50 in a room 40 wide gives 40.
    fitted.size =
        QSize(std::min(widest + 2, std::max(0, room.width())), std::min(heightOf(lines), std::max(0, room.height())));
    return fitted;
}

ButtonLayout LayOutButton(const ButtonLook& look)
{
    ButtonLayout layout;
    // A button narrower or lower than 8 pixels gets an empty box on that side, not a negative
    // size.
    const QRect content(kInset, kInset, std::max(0, look.width - 2 * kInset), std::max(0, look.height - 2 * kInset));
    layout.contentBox = content;
    const bool hasPicture = !look.picture.isNull() && !look.iconSize.isEmpty();
    const bool hasCaption = !look.caption.isEmpty();
    // A picture larger than the box is drawn smaller, in proportion.
    QSize icon = look.iconSize;
    if (hasPicture && (icon.width() > content.width() || icon.height() > content.height()))
        icon = icon.scaled(content.size(), Qt::KeepAspectRatio);

    const int cx = content.left();
    const int cy = content.top();
    const int cw = content.width();
    const int ch = content.height();
    auto centredX = [&](int width) { return cx + (cw - width) / 2; };
    auto centredY = [&](int height) { return cy + (ch - height) / 2; };
    auto fit = [&](QSize room) {
        const FittedCaption fitted = FitCaption(look.caption, look.font, room);
        layout.captionText = fitted.text;
        layout.captionCut = fitted.cut;
        return fitted.size;
    };

    if (!hasPicture) {
        if (hasCaption) {
            const QSize text = fit(content.size());
            layout.captionBox = QRect(centredX(text.width()), centredY(text.height()), text.width(), text.height());
        }
        return layout;
    }
    // Positions 0 and 3 stack the pair, picture above or below the caption; 1 puts the picture
    // left and 2 right. The caption's room is the box less picture and gap on that axis; e.g.
    // content 60 by 30 with a 16 by 16 picture beside it leaves 40 by 30.
    const bool stacked = look.iconPosition == 0 || look.iconPosition == 3;
    const QSize room = stacked ? QSize(cw, ch - icon.height() - kGap) : QSize(cw - icon.width() - kGap, ch);
    // A width of 2 holds only FitCaption's margins, so the caption is left out and marked cut.
    if (!hasCaption || room.width() <= 2 || room.height() <= 0) {
        // No room beside the picture: the picture alone, centred.
        layout.pictureBox = QRect(centredX(icon.width()), centredY(icon.height()), icon.width(), icon.height());
        layout.captionCut = hasCaption;
        return layout;
    }
    switch (look.iconPosition) {
    case 0:
    case 3: {
        const QSize text = fit(room);
        // The picture, gap and caption are centred as one block; e.g. height 40, picture 16, text
        // 14: the block is 34 high and starts 3 pixels down.
        const int top = centredY(icon.height() + kGap + text.height());
        const bool above = look.iconPosition == 0;
        const int pictureTop = above ? top : top + text.height() + kGap;
        const int textTop = above ? top + icon.height() + kGap : top;
        layout.pictureBox = QRect(centredX(icon.width()), pictureTop, icon.width(), icon.height());
        layout.captionBox = QRect(centredX(text.width()), textTop, text.width(), text.height());
        break;
    }
    case 2: {
        const QSize text = fit(room);
        const int left = centredX(text.width() + kGap + icon.width());
        layout.captionBox = QRect(left, centredY(text.height()), text.width(), text.height());
        layout.pictureBox = QRect(left + text.width() + kGap, centredY(icon.height()), icon.width(), icon.height());
        break;
    }
    default: {  // 1 and anything else: picture left of the caption, the pair centred
        const QSize text = fit(room);
        const int left = centredX(icon.width() + kGap + text.width());
        layout.pictureBox = QRect(left, centredY(icon.height()), icon.width(), icon.height());
        layout.captionBox = QRect(left + icon.width() + kGap, centredY(text.height()), text.width(), text.height());
        break;
    }
    }
    return layout;
}

void PaintButton(QImage& target, const ButtonLook& look)
{
    const int w = look.width;
    const int h = look.height;
    const qreal ratio = look.devicePixelRatio > 0 ? look.devicePixelRatio : 1.0;
    // E.g. 75 by 23 at ratio 1.25 gives 94 by 29; the image is made anew only when its size or
    // format differs.
    const QSize device(std::max(1, int(std::ceil(w * ratio))), std::max(1, int(std::ceil(h * ratio))));
    if (target.size() != device || target.format() != QImage::Format_ARGB32_Premultiplied)
        target = QImage(device, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    // Cleared each time, so nothing of an earlier painting remains where this one draws nothing.
    target.fill(Qt::transparent);
    const ButtonLayout layout = LayOutButton(look);
    {
        QPainter p(&target);
        if (look.style == 3)
            styleThree(p, look);
        else
            background(p, look);
        if (look.style != 4 && look.style != 3)
            frame(p, look);
        picture(p, look, layout.pictureBox);
    }
    // Done between the two painters, since it edits the image's pixels directly; the caption,
    // drawn after, is not inverted.
    if (look.focused && look.style != 3 && look.focusRect)
        focusRectangle(target, ratio, kInset, kInset, w - kInset, h - kInset);
    {
        QPainter p(&target);
        caption(p, look, layout);
    }
    if (look.style == 3) {
        // Outside the region: nothing of the button shows there.
        QPainter p(&target);
        // Clear mode makes each rectangle outside the region fully transparent, whatever was drawn
        // there.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        const QRegion outside = QRegion(0, 0, w, h).subtracted(RoundedButtonRegion(w, h));
        for (const QRect& r : outside)
            p.fillRect(r, Qt::transparent);
    }
}

QRegion RoundedButtonRegion(int width, int height)
{
    QRegion region(0, 0, width, height);
    // Three pixels go at each corner, the corner and its two neighbours along the edges; e.g. the
    // top left loses (0,0), (1,0) and (0,1).
    const QPoint corners[] = {{0, 0},
                              {1, 0},
                              {0, 1},
                              {width - 1, 0},
                              {width - 2, 0},
                              {width - 1, 1},
                              {0, height - 1},
                              {1, height - 1},
                              {0, height - 2},
                              {width - 1, height - 1},
                              {width - 2, height - 1},
                              {width - 1, height - 2}};
    for (const QPoint& corner : corners)
        region = region.subtracted(QRegion(corner.x(), corner.y(), 1, 1));
    return region;
}

}  // namespace wm
