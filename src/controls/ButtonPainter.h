#pragma once

#include "controls/Picture.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

namespace wm {

// Everything one drawing of a skinned button depends on, colours resolved.
struct ButtonLook {
    int style = 1;
    int width = 0;
    int height = 0;
    bool pressed = false;
    bool hovered = false;
    bool focused = false;
    bool enabled = true;
    bool isDefault = false;  // the window's default button
    bool focusRect = false;  // the `Focus` property
    bool transparent = false;
    bool showBorder = false;
    bool defaultColors = true;
    QColor back;
    QColor fore;
    QColor colorHover;
    QColor colorPressed;
    QColor highlight;  // system colours at the time of drawing
    QColor buttonShadow;
    QColor highlight3D;
    QColor darkShadow3D;
    int bevel = 2;
    int bevelDepth = 8;
    QString caption;
    QFont font;
    Picture picture;  // the picture to draw (hover picture already chosen)
    QSize pictureOwnSize{32, 32};
    QSize iconSize{32, 32};  // `IconWidth` x `IconHeight`
    int iconPosition = 1;
    QColor maskColor{0, 0, 0};
    QImage windowBackground;     // the window's picture behind the button, for `Transparent`
    qreal devicePixelRatio = 1;  // device pixels per pixel of the drawing (a scaled screen)
};

// A caption made to fit a box: broken into lines at spaces, and elided where
// a word or the last line that fits has no room.
struct FittedCaption {
    QString text;      // the lines, joined by "\n"; "&" still marks the access key
    QSize size;        // the lines' size with one pixel of margin left and right
    bool cut = false;  // part of the caption is not shown (elided, or clipped for want of height)
};

// Fits `caption` (lines separated by CR LF, LF or CR) into `room`: each line
// is broken at spaces where it is wider than the room, a word that is wider on
// its own is elided, and lines that do not fit below each other are dropped,
// the last line kept ending in an ellipsis. At least one line is kept.
FittedCaption FitCaption(const QString& caption, const QFont& font, QSize room);

struct ButtonLayout {
    QRect contentBox;  // (4, 4) - (w - 4, h - 4): picture and caption stay inside it
    QRect pictureBox;
    QRect captionBox;
    QString captionText;  // the caption as drawn: wrapped, elided where it had no room
    bool captionCut = false;
};

// Text flags of the caption: word wrap, centred, "&" marks the access key.
// The layout's lines already fit their box, so the wrap breaks none of them.
int CaptionTextFlags();

// Where picture and caption go inside the content box. A picture larger than
// the box is drawn smaller, keeping its proportions; the caption gets the room
// beside (or above, below) the picture less the 4 pixel gap, never more.
ButtonLayout LayOutButton(const ButtonLook& look);

// The style 2 hover and pressed colours with `DefaultColors`.
QColor DefaultHoverColour(const QColor& highlight);
QColor DefaultPressedColour(const QColor& highlight);

// Draws the whole button into `target` (cleared first), sized width x height
// at the look's device pixel ratio.
void PaintButton(QImage& target, const ButtonLook& look);

// The style 3 window region: the rectangle without three pixels at each corner.
QRegion RoundedButtonRegion(int width, int height);

}  // namespace wm
