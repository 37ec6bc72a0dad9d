// The designed faces and their stand-ins: each resolves to an installed,
// scalable family; the dialog font is every widget's default; and the
// tightest designed captions fit their designed room in their stand-ins.
#include "ui/Fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

#include <ostream>

namespace {

struct FaceCase {
    const char* designed;
    const char* standIn;  // the measured choice, with this machine's packages
};

void PrintTo(const FaceCase& c, std::ostream* out)
{
    *out << c.designed;
}

class StandInTest : public testing::TestWithParam<FaceCase> {};

TEST_P(StandInTest, ResolvesToAnInstalledScalableFamily)
{
    const QString designed = QString::fromLatin1(GetParam().designed);
    const QString family = wm::FontFamilyFor(designed);
    EXPECT_EQ(family, QString::fromLatin1(GetParam().standIn));
    // Installed for real, not replaced by the font configuration's nearest match.
    const QFontInfo info(wm::DesignFont(designed, 9));
    EXPECT_EQ(info.family(), family);
    EXPECT_TRUE(QFontDatabase::isSmoothlyScalable(family));
    EXPECT_DOUBLE_EQ(wm::DesignFont(designed, 9.75, true).pointSizeF(), 9.75);
    EXPECT_TRUE(wm::DesignFont(designed, 9.75, true).bold());
}

INSTANTIATE_TEST_SUITE_P(Faces, StandInTest,
                         testing::Values(FaceCase{"MS Sans Serif", "Liberation Sans"},
                                         FaceCase{"ms sans serif", "Liberation Sans"}, FaceCase{"Arial", "Liberation Sans"},
                                         FaceCase{"Verdana", "DejaVu Sans"}, FaceCase{"Times New Roman", "Liberation Serif"},
                                         FaceCase{"Courier New", "Liberation Mono"}));

TEST(FontsTest, EveryFaceOfTheTableResolvesToOneOfItsStandIns)
{
    for (const wm::FontStandIn& row : wm::FontStandIns()) {
        const QString family = wm::FontFamilyFor(row.designed);
        EXPECT_TRUE(row.families.contains(family)) << row.designed.toStdString() << " -> " << family.toStdString();
    }
}

TEST(FontsTest, AnUnknownFaceFallsBackToAFamilyThatExists)
{
    const QString family = wm::FontFamilyFor(QStringLiteral("No Such Face 1234"));
    EXPECT_FALSE(family.isEmpty());
    EXPECT_EQ(QFontInfo(wm::DesignFont(QStringLiteral("No Such Face 1234"), 8)).family(), family);
}

TEST(FontsTest, TheFallbackFaceLoadsFromItsFolder)
{
    // Tahoma is not indexed by the system's font configuration: it is
    // loaded from the fonts-wine folder when a look-up needs it.
    ASSERT_TRUE(QDir(wm::ExtraFontFolder()).exists(QStringLiteral("tahoma.ttf"))) << "fonts-wine is not installed";
    wm::LoadExtraFonts();
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Tahoma")));
    EXPECT_TRUE(QFontDatabase::isSmoothlyScalable(QStringLiteral("Tahoma")));
    QFont bold(QStringLiteral("Tahoma"), 10);
    bold.setBold(true);
    EXPECT_EQ(QFontInfo(bold).family(), QStringLiteral("Tahoma"));
}

TEST(FontsTest, TheDialogFontIsTheApplicationDefault)
{
    const QFont dialog = wm::DialogFont();
    EXPECT_EQ(dialog.family(), wm::FontFamilyFor(QStringLiteral("MS Sans Serif")));
    EXPECT_DOUBLE_EQ(dialog.pointSizeF(), 8.0);
    EXPECT_FALSE(dialog.bold());
    // Not the desktop's own default, which the layouts were not made for.
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    EXPECT_NE(QFontInfo(dialog).family(), QFontInfo(desktop).family());

    // Set by the test program's main, as by both programs' mains.
    EXPECT_EQ(QApplication::font().family(), dialog.family());
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), 8.0);
    QWidget window;
    auto* box = new QCheckBox(QStringLiteral("Stay on top"), &window);
    const QFontInfo used(box->font());
    EXPECT_EQ(used.family(), dialog.family());
    EXPECT_EQ(used.pixelSize(), 11);  // 8 pt at 96 dpi
}

// The tightest captions of the windows: each in the widget and font its
// window uses (no font: the application's default), at its designed size in
// twips (labels: the room up to the next element), must fit the room the
// widget's style leaves for its text: a check box's text starts after its
// indicator, a button's inside its frame.
struct CaptionCase {
    const char* caption;
    const char* kind;  // "check", "label" or "button"
    const char* face;  // nullptr: the application's default font
    double pointSize;
    bool bold;
    int widthTwips;
    int heightTwips;
};

void PrintTo(const CaptionCase& c, std::ostream* out)
{
    *out << '"' << c.caption << '"';
}

class CaptionFitTest : public testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionFitTest, FitsItsDesignedRoom)
{
    const CaptionCase& c = GetParam();
    QWidget window;
    const QString caption = QString::fromLatin1(c.caption);
    const QString kind = QString::fromLatin1(c.kind);
    QWidget* widget = nullptr;
    if (kind == QLatin1String("check"))
        widget = new QCheckBox(caption, &window);
    else if (kind == QLatin1String("button"))
        widget = new QPushButton(caption, &window);
    else
        widget = new QLabel(caption, &window);
    if (c.face)
        widget->setFont(wm::DesignFont(QString::fromLatin1(c.face), c.pointSize, c.bold));
    widget->setGeometry(0, 0, c.widthTwips / 15, c.heightTwips / 15);

    QStyleOptionButton option;
    option.initFrom(widget);
    option.text = caption;
    int room = widget->contentsRect().width();
    if (kind == QLatin1String("check"))
        room = widget->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, widget).width();
    else if (kind == QLatin1String("button"))
        room = widget->style()->subElementRect(QStyle::SE_PushButtonContents, &option, widget).width();
    const int width = widget->fontMetrics().horizontalAdvance(caption);
    EXPECT_LE(width, room) << c.caption << " in " << QFontInfo(widget->font()).family().toStdString() << " "
                           << QFontInfo(widget->font()).pointSizeF() << " pt";
}

INSTANTIATE_TEST_SUITE_P(Captions, CaptionFitTest,
                         testing::Values(
                             // How to use: the check box, 3675 twips wide.
                             CaptionCase{"Don't show on start up / Baslangicta gosterme", "check", nullptr, 0, false, 3675,
                                         225},
                             // Pop-up dictionary: the check box, 1185 twips wide.
                             CaptionCase{"Stay on top", "check", nullptr, 0, false, 1185, 195},
                             // Speech panel: the label up to its list at 1020 twips.
                             CaptionCase{"Audio Output", "label", nullptr, 0, false, 1020, 240},
                             // Start menu and pop-up dictionary: up to the hide picture, 690 twips on.
                             CaptionCase{"Hide Me", "label", "MS Sans Serif", 8, false, 690, 240},
                             // Pop-up dictionary: the menu label, 555 twips wide.
                             CaptionCase{"Menu", "label", "Arial", 9.75, true, 555, 240},
                             // Pop-up dictionary: the swap label up to the target list, 630 twips on.
                             CaptionCase{"<<  >>", "label", "MS Sans Serif", 10, false, 630, 240},
                             // How to use: the button, 2145 twips wide.
                             CaptionCase{"Continue / Devam", "button", "MS Sans Serif", 9.75, true, 2145, 375}));

}  // namespace
