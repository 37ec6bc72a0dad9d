// Caption widths, in pixels at 96 dots per inch, of the windows' designed
// captions: in the designed face, in each candidate stand-in and in the
// stand-in the program uses (Fonts.cpp), beside the room the layout gives
// the caption (its box in twips / 15). The table ends with each candidate's
// mean and largest deviation from the designed widths, face by face.
//
// The designed widths:
// - "MS Sans Serif" is measured in the bitmap face of the fonts-wine package
//   (ms_sans_serif.ttf), in the strike that a 96-dpi desktop picks for the
//   size: 8 pt (11 pixels to the em) takes the 13-pixel strike, 9.75 and
//   10 pt (13 pixels) the 16-pixel strike. That face has no bold: bold is
//   emboldened by the system, which widens every character by one pixel,
//   and so is the figure here.
// - "Verdana" is not installed: its width is the sum of its published
//   advance widths (1/1000 em, table below), each rounded to whole pixels.
// - "Arial" is measured in Liberation Sans, which has Arial's advance
//   widths by design.
//
// Run it on the platform in question: QT_QPA_PLATFORM=offscreen (what the
// tests use) or under the X server (what users see).
#include "ui/Fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Caption {
    const char* text;
    const char* face;
    double pointSize;
    bool bold;
    int roomTwips;  // the room the layout gives the caption
    const char* where;
};

// A check box's room is its width less its 13-pixel box and the 4-pixel gap
// before the caption (255 twips).
const Caption kCaptions[] = {
    {"Don't show on start up / Baslangicta gosterme", "MS Sans Serif", 8, false, 3675 - 255, "how to use, check box"},
    {"Stay on top", "MS Sans Serif", 8, false, 1185 - 255, "pop-up dictionary, check box"},
    {"Audio Output", "MS Sans Serif", 8, false, 1020, "speech panel, up to its list"},
    {"Volume", "MS Sans Serif", 8, false, 990, "speech panel, up to its slider"},
    {"Hide Me", "MS Sans Serif", 8, false, 690, "up to the hide picture"},
    {"Words of the Day", "MS Sans Serif", 8, false, 1470, "pop-up dictionary, up to Help"},
    {"How to use / Help", "MS Sans Serif", 8, false, 1800, "start menu link"},
    {" Exit to Windows", "MS Sans Serif", 8, false, 1440, "start menu, to the window's edge"},
    {"Continue / Devam", "MS Sans Serif", 9.75, true, 2145, "how to use, push button"},
    {"Loading...", "MS Sans Serif", 9.75, true, 1515, "loading box"},
    {"Dictionary", "MS Sans Serif", 9.75, true, 3285, "pop-up dictionary title"},
    {"How to use? / Nasil Kullanilir?", "MS Sans Serif", 9.75, true, 7755, "how to use title"},
    {"Multilingual Translator / Ceviri-Tercume", "MS Sans Serif", 9.75, true, 7755, "translator title"},
    {"Words of the Day / Gunun Kelimeleri", "MS Sans Serif", 9.75, true, 7755, "words of the day title"},
    {"Text to Speech", "MS Sans Serif", 9.75, true, 7755, "text to speech title"},
    {"News Reader, Podcast Player", "MS Sans Serif", 10, false, 4335, "start menu button (whole button)"},
    {" Video Lessons, VOA Special English", "MS Sans Serif", 10, false, 4335, "start menu button (whole button)"},
    {"Multilingual Word Game (TOEFL, GRE,", "MS Sans Serif", 10, false, 4335, "start menu button (whole button)"},
    {"FlashCards (Match, Listen, Write)", "MS Sans Serif", 10, false, 4335, "start menu button (whole button)"},
    {"(TOEFL, GRE, GMAT, ESL, SAT, UDS, KPDS)", "MS Sans Serif", 10, false, 4335, "start menu button (whole button)"},
    {"<<  >>", "MS Sans Serif", 10, false, 630, "pop-up dictionary, up to the target list"},
    {"Online Help / online yardim", "Verdana", 9, false, 3120, "how to use link, to the window's edge"},
    {"Get Human like Text to Speech Voices", "Verdana", 9, false, 4470, "text to speech link"},
    {"(insan sesine en yakin seslerden edinin)", "Verdana", 9, false, 4470, "text to speech link"},
    {"Menu", "Arial", 9.75, true, 555, "pop-up dictionary menu label"},
    {"Wordmere", "Arial", 9.75, true, 7125, "start menu title"},
    {"Multilingual Dictionary", "Arial", 9.75, true, 7425, "main window title"},
    {"100", "Arial", 8.25, true, 390, "speech panel value"},
};

// Verdana's advance widths in 1/1000 em, characters 0x20 to 0x7E.
const int kVerdanaWidths[95] = {
    351,  393, 458, 818, 635, 1076, 726, 268, 454, 454, 635, 818, 363, 454, 363, 454,  // space to /
    635,  635, 635, 635, 635, 635,  635, 635, 635, 635, 454, 454, 818, 818, 818, 545,  // 0 to ?
    1000, 683, 685, 698, 770, 632,  574, 775, 751, 420, 454, 692, 556, 842, 748, 787,  // @ to O
    603,  787, 695, 683, 616, 731,  683, 988, 685, 615, 685, 454, 454, 454, 818, 635,  // P to _
    635,  600, 623, 520, 623, 595,  351, 623, 632, 274, 344, 591, 274, 972, 632, 606,  // ` to o
    623,  623, 426, 520, 394, 632,  591, 818, 591, 591, 525, 634, 454, 634, 818,       // p to ~
};

int PixelsPerEm(double pointSize)
{
    return int(std::lround(pointSize * 96.0 / 72.0));
}

int BitmapReference(const QString& text, double pointSize, bool bold)
{
    // The strikes of the bitmap face by pixels to the em: 11 -> 13, 13 -> 16, 16 -> 20.
    const int ppem = PixelsPerEm(pointSize);
    const int strike = ppem <= 11 ? 13 : ppem <= 13 ? 16 : 20;
    static std::map<int, QRawFont> fonts;
    auto found = fonts.find(strike);
    if (found == fonts.end())
        found = fonts.emplace(strike, QRawFont(wm::ExtraFontFolder() + QStringLiteral("/ms_sans_serif.ttf"), strike)).first;
    const QRawFont& font = found->second;
    if (!font.isValid())
        return -1;
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    double width = 0;
    for (const QPointF& advance : font.advancesForGlyphIndexes(glyphs))
        width += advance.x();
    return int(std::lround(width)) + (bold ? int(text.size()) : 0);
}

int VerdanaReference(const QString& text, double pointSize)
{
    const int ppem = PixelsPerEm(pointSize);
    int width = 0;
    for (const QChar c : text) {
        const int code = c.unicode();
        const int units = code >= 0x20 && code <= 0x7E ? kVerdanaWidths[code - 0x20] : 1000;
        width += int(std::lround(units * ppem / 1000.0));
    }
    return width;
}

int Measure(const QString& family, double pointSize, bool bold, const QString& text)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return QFontMetrics(font).horizontalAdvance(text);
}

int Reference(const Caption& caption)
{
    const QString face = QString::fromLatin1(caption.face);
    const QString text = QString::fromLatin1(caption.text);
    if (face == QLatin1String("MS Sans Serif"))
        return BitmapReference(text, caption.pointSize, caption.bold);
    if (face == QLatin1String("Verdana"))
        return VerdanaReference(text, caption.pointSize);
    return Measure(QStringLiteral("Liberation Sans"), caption.pointSize, caption.bold, text);
}

QStringList CandidatesFor(const QString& face)
{
    QStringList candidates = {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                              QStringLiteral("DejaVu Sans Condensed")};
    if (face == QLatin1String("Arial"))
        candidates.removeAll(QStringLiteral("DejaVu Sans Condensed"));
    return candidates;
}

// A short column heading for a family.
QString Heading(const QString& family)
{
    QString heading = family;
    heading.replace(QStringLiteral("Liberation "), QStringLiteral("Lib."));
    heading.replace(QStringLiteral(" Condensed"), QStringLiteral(" Cd"));
    return heading;
}

struct Deviation {
    double sumPercent = 0;
    double largestPercent = -100;
    int count = 0;
    int overRoom = 0;  // captions wider than their room

    void Add(int width, int reference, int room)
    {
        const double percent = 100.0 * (width - reference) / reference;
        sumPercent += std::fabs(percent);
        largestPercent = std::max(largestPercent, percent);
        ++count;
        if (width > room)
            ++overRoom;
    }
};

std::string GroupOf(const Caption& caption)
{
    char group[64];
    std::snprintf(group, sizeof group, "%s %g%s", caption.face, caption.pointSize, caption.bold ? " bold" : "");
    return group;
}

void PrintDeviations(const std::map<std::string, std::map<std::string, Deviation>>& deviations)
{
    for (const auto& [group, byCandidate] : deviations) {
        std::printf("  %-22s", group.c_str());
        for (const auto& [candidate, d] : byCandidate)
            std::printf("  %s %.1f / %+.1f / %d", candidate.c_str(), d.sumPercent / d.count, d.largestPercent, d.overRoom);
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    wm::LoadExtraFonts();

    std::printf("platform %s; widths in pixels; room = designed room in twips / 15\n",
                qPrintable(QGuiApplication::platformName()));
    std::map<std::string, std::map<std::string, Deviation>> byFace;
    std::map<std::string, std::map<std::string, Deviation>> byGroup;
    std::string lastFace;
    for (const Caption& caption : kCaptions) {
        const QString face = QString::fromLatin1(caption.face);
        const QString text = QString::fromLatin1(caption.text);
        if (lastFace != caption.face) {
            lastFace = caption.face;
            const QFont chosen = wm::DesignFont(face, 10);
            std::printf("\n%s -> stand-in %s\n", caption.face, qPrintable(chosen.family()));
            std::printf("  %-42s %5s %5s %4s", "caption", "size", "room", "ref");
            for (const QString& candidate : CandidatesFor(face))
                std::printf(" %11s", qPrintable(Heading(candidate)));
            std::printf(" %6s  %s\n", "chosen", "where");
        }
        const int reference = Reference(caption);
        std::printf("  %-42s %4.2f%s %5d %4d", caption.text, caption.pointSize, caption.bold ? "b" : " ",
                    caption.roomTwips / 15, reference);
        for (const QString& candidate : CandidatesFor(face)) {
            const int width = Measure(candidate, caption.pointSize, caption.bold, text);
            std::printf(" %11d", width);
            if (reference > 0) {
                const int room = caption.roomTwips / 15;
                byFace[caption.face][candidate.toStdString()].Add(width, reference, room);
                byGroup[GroupOf(caption)][candidate.toStdString()].Add(width, reference, room);
            }
        }
        const int chosen = QFontMetrics(wm::DesignFont(face, caption.pointSize, caption.bold)).horizontalAdvance(text);
        std::printf(" %6d  %s\n", chosen, caption.where);
    }

    std::printf("\nDeviation from the designed widths: mean |%%| / largest %% / captions over their room\n");
    PrintDeviations(byGroup);
    std::printf("All sizes of a face:\n");
    PrintDeviations(byFace);
    return 0;
}
