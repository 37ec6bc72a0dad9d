#include "ui/Fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>

namespace wm {

// How the stand-ins were chosen (wordmere-bench-fonts prints the figures;
// widths in pixels at 96 dpi, the same offscreen, on X11 and at scale 2).
//
// "MS Sans Serif" is measured in the bitmap face of the fonts-wine package
// (ms_sans_serif.ttf, the 13-pixel strike for 8 pt and the 16-pixel strike
// for 9.75 and 10 pt; bold one pixel wider per character, as the system
// emboldens it). Its captions, designed width / Liberation Sans / Tahoma /
// DejaVu Sans, and the caption's room in the layout:
//   8 pt  "Don't show on start up / Baslangicta gosterme"  218 / 224 / 225 / 255, room 228
//         "Stay on top"                                      54 /  56 /  56 /  63, room 62
//         "Audio Output"                                     62 /  64 /  64 /  73, room 68
//         "Hide Me"                                          40 /  41 /  39 /  45, room 46
//   9.75 bold "Continue / Devam"                            122 / 110 / 119 / 130, room 143
//         "Multilingual Translator / Ceviri-Tercume"        272 / 243 / 259 / 287, room 517
//   10 pt "(TOEFL, GRE, GMAT, ESL, SAT, UDS, KPDS)"         272 / 267 / 247 / 275, button 289
//         "<<  >>"                                           34 /  38 /  46 /  52, room 42
// Mean deviation over all 21 captions: Liberation Sans 5.6 %, Tahoma 5.8 %,
// DejaVu Sans Condensed 5.9 %, DejaVu Sans 11.7 %. Tahoma is the nearer at
// 8 pt (2.5 % against 2.9 %) and in bold (4.5 % against 10.0 %, narrower
// either way), but runs 2 to 9 % narrow on the 10-pt captions and 35 % wide
// on "<<  >>", which then overruns its room; Liberation Sans keeps every
// caption within its room and is the nearest overall, so it stands in.
// No size factor: the deviations go both ways and stay under 6 % on the mean.
// (DejaVu Sans, the desktop's default face, runs 15 % wider at the same
// 8 pt, and the desktop's default size is larger still: "Stay on top" and
// "Audio Output" were cut.)
//
// "Verdana" is not installed anywhere here; its designed widths come from
// its published advance widths. At 9 pt: "Online Help / online yardim" 162 /
// DejaVu Sans 164 / Liberation Sans 144 / Tahoma 144; over its three
// captions DejaVu Sans deviates 0.8 % (largest +1.3 %), the others 10 to
// 12 % narrow. DejaVu Sans stands in at the designed size.
//
// "Arial", "Times New Roman" and "Courier New": Liberation Sans, Serif and
// Mono have their advance widths by design ("Menu", Arial 9.75 bold: 34
// pixels in a room of 37).
//
// Each row lists the stand-ins best first: the next one is used where a
// package is missing. Tahoma comes from the fonts-wine package, whose
// folder the system's font configuration does not index: it is loaded into
// the application when a look-up gets that far.
const QList<FontStandIn>& FontStandIns()
{
    static const QList<FontStandIn> table = {
        {QStringLiteral("MS Sans Serif"),
         {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Tahoma"),
          QStringLiteral("DejaVu Sans Condensed")},
         1.0},
        {QStringLiteral("Arial"),
         {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans")},
         1.0},
        {QStringLiteral("Verdana"),
         {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Tahoma")},
         1.0},
        {QStringLiteral("Times New Roman"),
         {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"), QStringLiteral("Nimbus Roman")},
         1.0},
        {QStringLiteral("Courier New"),
         {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"), QStringLiteral("Nimbus Mono PS")},
         1.0},
    };
    return table;
}

QString ExtraFontFolder()
{
    return QStringLiteral("/usr/share/wine/fonts");
}

void LoadExtraFonts()
{
    // The font database belongs to the application object.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    static const bool loaded = [] {
        const QDir folder(ExtraFontFolder());
        for (const char* file : {"tahoma.ttf", "tahomabd.ttf"}) {
            const QString path = folder.filePath(QLatin1String(file));
            // A missing package only means the next stand-in is used.
            if (QFileInfo::exists(path))
                QFontDatabase::addApplicationFont(path);
        }
        return true;
    }();
    (void)loaded;
}

namespace {

bool installed(const QString& family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive) && QFontDatabase::isSmoothlyScalable(family);
}

// A stand-in that the extra faces provide.
bool extra(const QString& family)
{
    return family.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0;
}

const FontStandIn* standInOf(const QString& designed)
{
    for (const FontStandIn& row : FontStandIns()) {
        if (row.designed.compare(designed, Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

struct Choice {
    QString family;
    double sizeFactor = 1.0;
};

Choice choose(const QString& designed)
{
    // The font database needs the application object: before it, the name
    // is kept as it is and resolved when the font is used.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {designed.isEmpty() ? QStringLiteral("Sans Serif") : designed, 1.0};

    // Looked up once per face: the choice stays for the program's run.
    static QHash<QString, Choice> chosen;
    const QString key = designed.toLower();
    if (const auto found = chosen.constFind(key); found != chosen.constEnd())
        return *found;

    Choice choice;
    if (installed(designed)) {
        choice.family = designed;
    } else if (const FontStandIn* row = standInOf(designed)) {
        for (const QString& family : row->families) {
            if (extra(family))
                LoadExtraFonts();
            if (installed(family)) {
                choice.family = family;
                choice.sizeFactor = row->sizeFactor;
                break;
            }
        }
    }
    // Else the family the desktop's general font resolves to.
    if (choice.family.isEmpty())
        choice.family = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    if (choice.family.isEmpty())
        choice.family = QStringLiteral("Sans Serif");
    chosen.insert(key, choice);
    return choice;
}

}  // namespace

QString FontFamilyFor(const QString& designed)
{
    return choose(designed).family;
}

QFont DesignFont(const QString& family, double pointSize, bool bold)
{
    const Choice choice = choose(family);
    QFont font(choice.family);
    font.setPointSizeF(pointSize * choice.sizeFactor);
    font.setBold(bold);
    return font;
}

QFont DialogFont()
{
    return DesignFont(QStringLiteral("MS Sans Serif"), 8);
}

}  // namespace wm
