#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace wm {

// The windows were laid out for the system dialog font ("MS Sans Serif"
// 8 pt) and for "Arial", "Verdana", "Times New Roman" and "Courier New".
// Each of these faces has one stand-in here, chosen by measured caption
// width (the figures are in Fonts.cpp and in wordmere-bench-fonts). All of
// these are for the user-interface thread, like every font use.
struct FontStandIn {
    QString designed;      // the face the layouts were designed with
    QStringList families;  // stand-ins, best first; the first installed one is used
    double sizeFactor;     // applied to the designed size of a stand-in
};

// The table of designed faces and their stand-ins.
const QList<FontStandIn>& FontStandIns();

// Folder of the extra faces (Tahoma) loaded into the application.
QString ExtraFontFolder();

// Loads the extra faces into the application's font database, once. Needs
// the application object; before it exists this does nothing. Called by
// the functions below, so callers never need it themselves.
void LoadExtraFonts();

// The installed family that stands in for a designed face: the designed
// face itself when it is installed and scalable, else the first installed
// stand-in of the table, else the desktop's general font. Never empty.
QString FontFamilyFor(const QString& designed);

// A font for a designed face and size: the stand-in at the designed size
// (times the stand-in's size factor).
QFont DesignFont(const QString& family, double pointSize, bool bold = false);

// The system dialog font the windows were designed with ("MS Sans Serif"
// 8 pt), through its stand-in. Both programs make it the application's
// default font right after the application object is made.
QFont DialogFont();

}  // namespace wm
