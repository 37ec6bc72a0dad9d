#pragma once

#include "Picture.h"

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
    bool isDefault = false;     // the window's default button
    bool focusRect = false;     // the `Focus` property
    bool transparent = false;
    bool showBorder = false;
    bool defaultColors = true;
    QColor back;
    QColor fore;
    QColor colorHover;
    QColor colorPressed;
    QColor highlight;           // system colours at the time of drawing
    QColor buttonShadow;
    QColor highlight3D;
    QColor darkShadow3D;
    int bevel = 2;
    int bevelDepth = 8;
    QString caption;
    QFont font;
    Picture picture;            // the picture to draw (hover picture already chosen)
    QSize pictureOwnSize{32, 32};
    QSize iconSize{32, 32};     // `IconWidth` x `IconHeight`
    int iconPosition = 1;
    QColor maskColor{0, 0, 0};
    QImage windowBackground;    // the window's picture behind the button, for `Transparent`
};

struct ButtonLayout {
    QRect pictureBox;
    QRect captionBox;
};

// Text flags of the caption: word wrap, centred, "&" marks the access key.
int CaptionTextFlags();

// Where picture and caption go inside the content box (4, 4) - (w - 4, h - 4).
ButtonLayout LayOutButton(const ButtonLook& look);

// The style 2 hover and pressed colours with `DefaultColors`.
QColor DefaultHoverColour(const QColor& highlight);
QColor DefaultPressedColour(const QColor& highlight);

// Draws the whole button into `target` (cleared first), sized width x height.
void PaintButton(QImage& target, const ButtonLook& look);

// The style 3 window region: the rectangle without three pixels at each corner.
QRegion RoundedButtonRegion(int width, int height);

}  // namespace wm
