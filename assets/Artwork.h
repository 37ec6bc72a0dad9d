#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace wm {

// A picture of the program's artwork ("close", "bg-form1", ...) rendered at
// `size` logical pixels for the screen's device pixel ratio. An unknown name
// gives a null pixmap.
QPixmap Art(const QString& name, QSize size, qreal devicePixelRatio = 0);
// The picture at its designed size.
QPixmap Art(const QString& name);
// The same as an image of `size` logical pixels: it holds size x ratio
// pixels and carries the ratio (the screen's when 0).
QImage ArtImage(const QString& name, QSize size, qreal devicePixelRatio = 0);

QIcon AppIcon();
QCursor HandCursor();

}  // namespace wm
