#pragma once

#include "ui/Colour.h"

#include <QRect>
#include <QRegion>

class QWidget;

namespace wm {

// Removes the caption bar, border and sizing frame (a frameless window).
void HideCaption(QWidget* window);

// Stacking for FormOnTop: above all normal windows, back among them, or just
// brought to the top of them.
enum class OnTop { Yes, No, Raise };

// Sets the stacking and shows the window without activating it.
void FormOnTop(QWidget* window, OnTop flag);
inline void FormOnTop(QWidget* window, bool flag)
{
    FormOnTop(window, flag ? OnTop::Yes : OnTop::No);
}

// Restores a minimised, visible window and makes it the active window. A null
// or hidden window is left as it is.
void ActivateMyApp(QWidget* window);

// Marks the window as layered; only a layered window takes a colour key.
void SetLayered(QWidget* window, bool on);
bool IsLayered(const QWidget* window);

// Cuts every pixel of `colour` out of a layered window through its window
// mask, so the cut works with or without a compositor. The mask follows the
// window's look whenever it is resized or ReapplyColorKey is called.
void SetColorKey(QWidget* window, OleColor colour);
void ReapplyColorKey(QWidget* window);

// The region of a rounded rectangle from (0, 0) to (width, height), right and
// bottom edges excluded, with corners of an ellipseWidth x ellipseHeight ellipse.
QRegion RoundRectRegion(int width, int height, int ellipseWidth, int ellipseHeight);

// The borderless window shape: a rounded region one pixel larger than the
// window with a 6 x 6 corner ellipse.
void ApplyRoundedShape(QWidget* window, int width, int height);

// Height in pixels of the band the desktop reserves at a screen edge (a panel
// or taskbar); a panel at the side counts with its full height.
int ReservedEdgeHeight(const QRect& screen, const QRect& available);
int TaskbarHeight();

}  // namespace wm
