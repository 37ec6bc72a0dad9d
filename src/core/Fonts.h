#pragma once

#include <QFont>
#include <QString>

namespace wm {

// The font a window was designed with ("Arial", "MS Sans Serif", "Verdana")
// where installed, else a close, metric-compatible stand-in: Liberation Sans
// for Arial, DejaVu Sans for the others.
QString FontFamilyFor(const QString& designed);
QFont DesignFont(const QString& family, double pointSize, bool bold = false);

}  // namespace wm
