// Pixels of the skinned button's drawing: bevel rings, the style 2 colours,
// the style 3 gradient, lines and region, picture sizes and the mask colour.

#include "controls/ButtonPainter.h"
#include "ControlsTestPalette.h"
#include "assets/Artwork.h"
#include "controls/ColourShift.h"
#include "controls/CommandButton.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace wm;

namespace {

// Every painter test uses a 60 by 24 button on mid grey unless it sets its own size.
constexpr int kW = 60;
constexpr int kH = 24;
const QColor kGrey(192, 192, 192);

// Gives the hover, pressed, highlight and 3D colours distinct values, so each test can tell which
// of them a pixel was painted with.
ButtonLook baseLook(int style)
{
    ButtonLook look;
    look.style = style;
    look.width = kW;
    look.height = kH;
    look.back = kGrey;
    look.fore = Qt::black;
    look.colorHover = QColor(1, 2, 3);
    look.colorPressed = QColor(4, 5, 6);
    look.highlight = QColor(0, 0, 128);
    look.buttonShadow = QColor(128, 128, 128);
    look.highlight3D = Qt::white;
    look.darkShadow3D = QColor(64, 64, 64);
    return look;
}

// PaintButton draws into the image passed by reference, and that image is returned.
QImage paint(const ButtonLook& look)
{
    QImage image;
    PaintButton(image, look);
    return image;
}

QColor at(const QImage& image, int x, int y)
{
    return QColor::fromRgba(image.pixel(x, y));
}

// Applies ShiftColour several times, so the ring n steps out can be compared against n shifts of
// the base colour.
QColor shifted(QColor colour, int step, int times)
{
    for (int i = 0; i < times; ++i)
        colour = ShiftColour(colour, step);
    return colour;
}

}  // namespace

TEST(ColourShift, DarkenAndLightenMoveBlueByItsShare)
{
    EXPECT_EQ(Darken(QColor(192, 192, 192), 8), QColor(184, 184, 184));
    EXPECT_EQ(Darken(QColor(184, 184, 184), 8), QColor(176, 176, 177));  // 8 * 184 / 192 = 7
    EXPECT_EQ(Lighten(QColor(250, 10, 0), 8), QColor(255, 18, 0));       // capped; no blue to move
    // Red and green are held at 0 instead of going below it, while blue stays at 3.
    EXPECT_EQ(Darken(QColor(3, 3, 3), 8), QColor(0, 0, 3));
    // Ties round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
}

// At the default bevel the raised frame has three rings. On the bottom edge they are three, two
// and one steps of -8 from the outside in, and row kH-4 is plain grey again. The top and left
// edges are lightest on the outside.
TEST(ButtonPainter, RaisedFrameHasBevelPlusOneRings)
{
    const QImage image = paint(baseLook(0));
    const int x = kW / 2;
    // Bottom edge: the outermost ring darkest, then each ring one step lighter.
    EXPECT_EQ(at(image, x, kH - 1), shifted(kGrey, -8, 3));
    EXPECT_EQ(at(image, x, kH - 2), shifted(kGrey, -8, 2));
    EXPECT_EQ(at(image, x, kH - 3), shifted(kGrey, -8, 1));
    EXPECT_EQ(at(image, x, kH - 4), kGrey);
    // Top edge: the outermost ring lightest.
    EXPECT_EQ(at(image, x, 0), QColor(216, 216, 216));
    EXPECT_EQ(at(image, x, 1), shifted(kGrey, 8, 2));
    EXPECT_EQ(at(image, x, 2), shifted(kGrey, 8, 1));
    EXPECT_EQ(at(image, x, 3), kGrey);
    EXPECT_EQ(at(image, 0, kH / 2), QColor(216, 216, 216));
    // The top edge stops one short of the ring's dark right edge.
    EXPECT_EQ(at(image, kW - 1, 0), shifted(kGrey, -8, 3));
    EXPECT_EQ(at(image, kW - 2, 0), QColor(216, 216, 216));
}

// Style 1 is flat at rest, raised on hover, and sunken when pressed, with the light and dark edges
// swapped.
TEST(ButtonPainter, StyleOneShowsNoFrameAtRestRaisedOnHoverSunkenWhenPressed)
{
    ButtonLook look = baseLook(1);
    const QImage rest = paint(look);
    EXPECT_EQ(at(rest, kW / 2, 0), kGrey);
    EXPECT_EQ(at(rest, kW / 2, kH - 1), kGrey);

    look.hovered = true;
    const QImage hovered = paint(look);
    EXPECT_EQ(at(hovered, kW / 2, 0), shifted(kGrey, 8, 3));
    EXPECT_EQ(at(hovered, kW / 2, kH - 1), shifted(kGrey, -8, 3));

    look.pressed = true;
    const QImage pressed = paint(look);
    EXPECT_EQ(at(pressed, kW / 2, 0), shifted(kGrey, -8, 3));
    EXPECT_EQ(at(pressed, kW / 2, kH - 1), shifted(kGrey, 8, 3));
}

// At bevel 1 the frame is a single line, white on top and button shadow at the bottom, with plain
// grey right inside; pressing swaps the two.
TEST(ButtonPainter, BevelOneGivesTheOnePixelFrames)
{
    ButtonLook look = baseLook(0);
    look.bevel = 1;
    const QImage raised = paint(look);
    EXPECT_EQ(at(raised, kW / 2, 0), QColor(Qt::white));
    EXPECT_EQ(at(raised, kW / 2, kH - 1), QColor(128, 128, 128));
    EXPECT_EQ(at(raised, kW / 2, 1), kGrey);
    look.pressed = true;
    const QImage sunken = paint(look);
    EXPECT_EQ(at(sunken, kW / 2, 0), QColor(128, 128, 128));
    EXPECT_EQ(at(sunken, kW / 2, kH - 1), QColor(Qt::white));
}

// The default button's frame uses steps of 11 instead of 8, both on the light and on the dark
// edge.
TEST(ButtonPainter, DefaultButtonGetsTheDeeperFrame)
{
    ButtonLook look = baseLook(1);
    look.isDefault = true;
    const QImage image = paint(look);
    EXPECT_EQ(at(image, kW / 2, kH - 1), shifted(kGrey, -11, 3));
    EXPECT_EQ(at(image, kW / 2, 0), shifted(kGrey, 11, 3));
}

// With default colours, style 2 fills on hover and on press with colours of its own rather than
// colorHover or colorPressed. With them off, a pressed button is filled with colorPressed and a
// hovered one with colorHover. Column 0 is in the fore colour on hover, and at rest only when
// showBorder is set.
TEST(ButtonPainter, StyleTwoDefaultColoursAddToTheHighlight)
{
    ButtonLook look = baseLook(2);
    look.hovered = true;
    EXPECT_EQ(at(paint(look), kW / 2, kH / 2), QColor(221, 204, 255));
    EXPECT_EQ(at(paint(look), 0, kH / 2), QColor(Qt::black));  // border on hover, in ForeColor
    look.pressed = true;
    EXPECT_EQ(at(paint(look), kW / 2, kH / 2), QColor(206, 189, 255));
    look.defaultColors = false;
    EXPECT_EQ(at(paint(look), kW / 2, kH / 2), QColor(4, 5, 6));
    look.pressed = false;
    EXPECT_EQ(at(paint(look), kW / 2, kH / 2), QColor(1, 2, 3));
    look.hovered = false;
    EXPECT_EQ(at(paint(look), 0, kH / 2), kGrey);  // no border at rest without ShowBorder
    look.showBorder = true;
    EXPECT_EQ(at(paint(look), 0, kH / 2), QColor(Qt::black));
}

// Style 3 leaves each corner pixel and its two neighbours fully transparent, and draws the next
// outline pixels, (2,0) and (1,1), in darkShadow3D. RoundedButtonRegion leaves out exactly the
// matching points.
TEST(ButtonPainter, StyleThreeRegionLeavesOutThreePixelsPerCorner)
{
    const QImage image = paint(baseLook(3));
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(kW - 1, 0), QPoint(kW - 2, 0), QPoint(kW - 1, 1),
                           QPoint(0, kH - 1), QPoint(1, kH - 1), QPoint(0, kH - 2), QPoint(kW - 1, kH - 1),
                           QPoint(kW - 2, kH - 1), QPoint(kW - 1, kH - 2)})
        EXPECT_EQ(qAlpha(image.pixel(p)), 0) << p.x() << "," << p.y();
    EXPECT_EQ(at(image, 2, 0), QColor(64, 64, 64));
    EXPECT_EQ(at(image, 1, 1), QColor(64, 64, 64));

    const QRegion region = RoundedButtonRegion(kW, kH);
    EXPECT_FALSE(region.contains(QPoint(1, 0)));
    EXPECT_TRUE(region.contains(QPoint(1, 1)));
    EXPECT_TRUE(region.contains(QPoint(2, 0)));
}

// b, the grey lightened by 48, is the resting base and r, b darkened by 32, the pressed one. The
// gradient at row 10 darkens b by RoundHalfEven(250 / 24 = 10.42), which is 10. The pressed
// gradient at row 12 darkens r by RoundHalfEven(180 / 24 = 7.5), which is 8. Hover drawn over
// focus keeps the hover colour.
TEST(ButtonPainter, StyleThreeLinesByState)
{
    const QColor b = Lighten(kGrey, 48);
    const QColor hover(225, 153, 71);
    const QColor focus(140, 170, 230);
    const QColor r = Darken(b, 32);
    struct Case {
        const char* name;
        bool hovered, focused, pressed, enabled;
        QPoint pixel;
        QColor expected;
    };
    const Case cases[] = {
        {"normal top row 1", false, false, false, true, {10, 1}, Lighten(b, 16)},
        {"normal top row 2", false, false, false, true, {10, 2}, Lighten(b, 10)},
        {"normal bottom row h-2", false, false, false, true, {10, kH - 2}, Darken(b, 48)},
        {"normal bottom row h-3", false, false, false, true, {10, kH - 3}, Darken(b, 32)},
        {"normal right column w-2", false, false, false, true, {kW - 2, 10}, Darken(b, 36)},
        {"normal left column 1", false, false, false, true, {1, 10}, Darken(b, 5)},
        {"normal left column 2", false, false, false, true, {2, 10}, Darken(b, 10)},
        {"normal gradient row 10", false, false, false, true, {10, 10}, Darken(b, RoundHalfEven(25.0 * 10 / kH))},
        {"hover row 1", true, false, false, true, {10, 1}, Lighten(hover, 90)},
        {"hover row 2", true, false, false, true, {10, 2}, Lighten(hover, 35)},
        {"hover row h-2", true, false, false, true, {10, kH - 2}, Darken(hover, 40)},
        {"hover outline left", true, false, false, true, {1, 10}, hover},
        {"hover column 2", true, false, false, true, {2, 10}, Lighten(hover, 20)},
        {"focus row 1", false, true, false, true, {10, 1}, Lighten(focus, 65)},
        {"focus row h-2", false, true, false, true, {10, kH - 2}, Darken(focus, 33)},
        {"focus column w-3", false, true, false, true, {kW - 3, 10}, Lighten(focus, 31)},
        {"hover drawn over focus", true, true, false, true, {10, 1}, Lighten(hover, 90)},
        {"pressed top row 1", false, false, true, true, {10, 1}, Darken(r, 32)},
        {"pressed bottom row h-2", false, false, true, true, {10, kH - 2}, Lighten(r, 16)},
        {"pressed left column 2 from y 2", false, false, true, true, {2, 2}, Darken(r, 22)},
        {"pressed gradient", false, false, true, true, {10, kH - 12}, Darken(r, RoundHalfEven(15.0 * 12 / kH))},
        {"disabled fill", false, false, false, false, {10, 10}, Darken(b, 24)},
        {"disabled outline", false, false, false, false, {10, 0}, Darken(b, 84)},
        {"disabled inner corner", false, false, false, false, {1, 1}, Darken(b, 72)},
    };
    // Each row starts from a fresh style 3 look and varies only the four states.
    for (const Case& c : cases) {
        ButtonLook look = baseLook(3);
        look.hovered = c.hovered;
        look.focused = c.focused;
        look.pressed = c.pressed;
        look.enabled = c.enabled;
        EXPECT_EQ(at(paint(look), c.pixel.x(), c.pixel.y()), c.expected) << c.name;
    }
}

namespace {

// A solid red square picture with a cyan cross through it.
Picture redPicture(int side)
{
    // RGB32 has no alpha, so only the mask colour can make any part of this picture show through.
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    // The cyan line lies at row side/2, so with side 32 it sits at row 16 of the picture.
    painter.fillRect(0, side / 2, side, 1, QColor(0, 255, 255));
    return Picture{image, Picture::Kind::Bitmap};
}

// Bounds of all pure red pixels; a null QRect when there are none. The cyan row sits inside the
// red, so a whole picture gives its full square.
QRect redBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor::fromRgba(image.pixel(x, y)) == QColor(Qt::red))
                bounds = bounds.united(QRect(x, y, 1, 1));
    return bounds;
}

}  // namespace

// Icon size 2 draws the picture at its own 48 pixels, and icon size 0 draws it at 16. The content
// box is the 100 by 80 button inset by 4, which is 92 by 72. Centred in it, the picture starts at
// x = 4 + 22 = 26 and y = 4 + 12 = 16.
TEST(CommandButtonPicture, IconSizeTwoDrawsOwnSizeAndZeroSixteen)
{
    UseClassicPalette();
    CommandButton button(nullptr, QStringLiteral("cmd"));
    button.resize(100, 80);
    button.setCaption(QString());
    button.setButtonStyle(4);
    button.setIconSize(2);
    button.setIcon(redPicture(48));
    EXPECT_EQ(button.OriginalPicSizeW(), 48);
    EXPECT_EQ(button.IconWidth(), 48);
    EXPECT_EQ(redBounds(button.BackImage()).size(), QSize(48, 48));
    EXPECT_EQ(redBounds(button.BackImage()).topLeft(), QPoint(4 + (92 - 48) / 2, 4 + (72 - 48) / 2));

    button.setIconSize(0);
    EXPECT_EQ(redBounds(button.BackImage()).size(), QSize(16, 16));
}

TEST(CommandButtonPicture, MaskColourPixelsAreLeftOut)
{
    UseClassicPalette();
    CommandButton button(nullptr, QStringLiteral("cmd"));
    button.resize(100, 80);
    button.setCaption(QString());
    button.setButtonStyle(4);
    button.setBackColor(RGBColour(0, 128, 0));
    button.setIconSize(2);
    button.setIcon(redPicture(32));
    // Taken before the mask colour is set, while the picture still has its whole red square, so
    // bounds.top() + 16 lands on the cyan row.
    const QRect bounds = redBounds(button.BackImage());
    // Without a mask colour set the cyan line is drawn...
    EXPECT_EQ(QColor::fromRgba(button.BackImage().pixel(bounds.left() + 3, bounds.top() + 16)), QColor(0, 255, 255));
    // ...with cyan as mask colour the background shows through it.
    button.setMaskColor(kCyan);
    // Once cyan is the mask colour, the cyan row shows the green back colour, and the red rows are
    // still drawn.
    EXPECT_EQ(QColor::fromRgba(button.BackImage().pixel(bounds.left() + 3, bounds.top() + 16)), QColor(0, 128, 0));
    EXPECT_EQ(QColor::fromRgba(button.BackImage().pixel(bounds.left() + 3, bounds.top() + 3)), QColor(Qt::red));

    // Disabled: the embossed look, no red left.
    button.setButtonEnabled(false);
    // The disabled picture keeps no pure red pixel at all.
    EXPECT_TRUE(redBounds(button.BackImage()).isNull());
}

TEST(ButtonLayout, PictureAndCaptionPlacesByPosition)
{
    ButtonLook look = baseLook(0);
    look.width = 200;
    look.height = 120;
    look.caption = QStringLiteral("Go");
    look.picture = redPicture(32);
    look.iconSize = QSize(32, 32);
    // Position 0 puts the picture above the caption, 1 to its left, 2 to its right and 3 below it.
    // There is always a 4-pixel gap, since right()+1 and bottom()+1 are the first pixels past a
    // box.
    for (int position = 0; position <= 3; ++position) {
        look.iconPosition = position;
        const ButtonLayout layout = LayOutButton(look);
        const QRect p = layout.pictureBox;
        const QRect c = layout.captionBox;
        switch (position) {
        case 0:
            EXPECT_EQ(c.top(), p.bottom() + 1 + 4);
            EXPECT_NEAR(p.center().x(), 100, 1);
            break;
        case 3:
            EXPECT_EQ(p.top(), c.bottom() + 1 + 4);
            break;
        case 1:
            EXPECT_EQ(c.left(), p.right() + 1 + 4);
            EXPECT_NEAR(p.center().y(), 60, 1);
            break;
        case 2:
            EXPECT_EQ(p.left(), c.right() + 1 + 4);
            break;
        }
        // The pair is centred in the content box.
        const QRect both = p.united(c);
        // The pair as a whole is centred on (100, 60), the middle of the 200 by 120 button.
        EXPECT_NEAR(both.center().x(), 100, 1) << position;
        EXPECT_NEAR(both.center().y(), 60, 1) << position;
    }
}

namespace {

// The font of the start menu's buttons, fixed so the table below means the
// same on every machine.
QFont captionFont(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

int widestLine(const QFont& font, const QString& text)
{
    // Each line is measured with TextShowMnemonic, so '&' marks are measured the way they are
    // drawn.
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, line).width());
    return widest;
}

// Both captions carry CRLF breaks and are too long to fit beside a picture on the start menu's
// buttons.
const QString kFlashCards = QStringLiteral("FlashCards (Match, Listen, Write)\r\n(TOEFL, GRE, GMAT, ESL, SAT, UDS, KPDS)");
const QString kWordGame = QStringLiteral("Multilingual Word Game (TOEFL, GRE,\r\nGMAT, ESL, SAT, UDS, KPDS)");

}  // namespace

// Whatever the caption, the picture and the box: picture and caption stay in
// the content box, never overlap, and every line drawn fits its box.
TEST(ButtonLayout, PictureAndCaptionStayInTheContentBox)
{
    struct Case {
        const char* name;
        QString caption;
        QSize icon;  // empty: no picture
        QSize box;
        int position;
        int pixels;
    };
    const Case cases[] = {
        {"start menu flash cards", kFlashCards, {32, 32}, {289, 73}, 1, 13},
        {"start menu word game", kWordGame, {32, 32}, {289, 73}, 1, 13},
        {"start menu, larger font", kFlashCards, {32, 32}, {289, 73}, 1, 17},
        {"start menu, picture right", kFlashCards, {32, 32}, {289, 73}, 2, 13},
        {"speak button", QStringLiteral("Speak / Telaffuz"), {16, 16}, {113, 25}, 1, 13},
        {"speak button, large font", QStringLiteral("Speak / Telaffuz"), {16, 16}, {113, 25}, 1, 20},
        {"picture above", kWordGame, {32, 32}, {160, 90}, 0, 12},
        {"picture below", kWordGame, {32, 32}, {160, 90}, 3, 12},
        {"picture taller than the box", QStringLiteral("Go on"), {48, 48}, {120, 30}, 1, 12},
        {"picture wider than the box", QStringLiteral("Go"), {64, 16}, {40, 40}, 1, 12},
        {"one long word", QStringLiteral("Supercalifragilisticexpialidocious"), {16, 16}, {90, 30}, 1, 12},
        {"no picture, long caption", kFlashCards, {}, {120, 40}, 1, 12},
        {"access key", QStringLiteral("Save && &Exit the program now"), {16, 16}, {90, 40}, 1, 12},
        {"tiny box", QStringLiteral("Speak"), {16, 16}, {27, 25}, 1, 12},
    };
    // The content box is the button inset by 4 on each side; at 289 by 73 it is (4, 4, 281, 65).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonLook look = baseLook(2);
        look.width = c.box.width();
        look.height = c.box.height();
        look.caption = c.caption;
        look.font = captionFont(c.pixels);
        look.iconPosition = c.position;
        // Every picture is the same 32-pixel square, and the icon size decides how large it is
        // drawn.
        if (!c.icon.isEmpty()) {
            look.picture = redPicture(32);
            look.iconSize = c.icon;
        }
        const ButtonLayout layout = LayOutButton(look);
        const QRect content(4, 4, c.box.width() - 8, c.box.height() - 8);
        EXPECT_EQ(layout.contentBox, content);
        if (!c.icon.isEmpty()) {
            EXPECT_FALSE(layout.pictureBox.isEmpty());
            EXPECT_TRUE(content.contains(layout.pictureBox)) << layout.pictureBox.x() << "," << layout.pictureBox.y();
            // Shrunk, if at all, in proportion.
            EXPECT_NEAR(double(layout.pictureBox.width()) / layout.pictureBox.height(),
                        double(c.icon.width()) / c.icon.height(), 0.1);
        }
        // The caption checks run only when the layout gives a caption box; where it gives none,
        // they are skipped.
        if (!layout.captionBox.isEmpty()) {
            EXPECT_TRUE(content.contains(layout.captionBox))
                << layout.captionBox.x() << "," << layout.captionBox.y() << " " << layout.captionBox.width() << "x"
                << layout.captionBox.height();
            EXPECT_FALSE(layout.captionBox.intersects(layout.pictureBox));
            // Every line of the laid-out text must fit the width of the caption box.
            EXPECT_LE(widestLine(look.font, layout.captionText), layout.captionBox.width());
        }
    }
}

TEST(ButtonLayout, CaptionsWrapBesideThePictureThenElide)
{
    ButtonLook look = baseLook(2);
    look.width = 289;  // the start menu's buttons: 4335 x 1095 twips
    look.height = 73;
    look.picture = redPicture(32);
    look.iconSize = QSize(32, 32);
    look.iconPosition = 1;
    look.font = captionFont(13);

    // Too wide beside the picture: broken at a space, nothing lost.
    look.caption = kFlashCards;
    // Beside the picture the flash-cards caption needs at least three lines. It is broken only at
    // spaces, so putting spaces back in place of the breaks gives the original caption.
    ButtonLayout layout = LayOutButton(look);
    EXPECT_FALSE(layout.captionCut);
    EXPECT_GE(layout.captionText.count(u'\n'), 2) << layout.captionText.toStdString();
    EXPECT_TRUE(layout.captionText.endsWith(QLatin1String("KPDS)"))) << layout.captionText.toStdString();
    EXPECT_EQ(QString(layout.captionText).replace(u'\n', u' '),
              QString(kFlashCards).replace(QLatin1String("\r\n"), QLatin1String(" ")));
    // The caption is measured in the room beside the picture, not the whole box.
    EXPECT_LE(layout.captionBox.width(), 289 - 8 - 32 - 4);
    EXPECT_EQ(layout.captionBox.left(), layout.pictureBox.right() + 1 + 4);

    // More lines than the height holds: the last one kept ends in an ellipsis.
    look.height = 40;
    layout = LayOutButton(look);
    EXPECT_TRUE(layout.captionCut);
    EXPECT_TRUE(layout.captionText.endsWith(QChar(0x2026))) << layout.captionText.toStdString();
    EXPECT_LE(layout.captionBox.height(), 32);

    // A word wider than the room is elided on its own line.
    look.height = 73;
    look.caption = QStringLiteral("Supercalifragilisticexpialidocious word");
    look.width = 120;
    // At a width of 120 the long word is elided on its own first line, and the short word after it
    // still gets a line of its own.
    layout = LayOutButton(look);
    EXPECT_TRUE(layout.captionCut);
    EXPECT_TRUE(layout.captionText.split(u'\n').first().endsWith(QChar(0x2026)));
    EXPECT_TRUE(layout.captionText.split(u'\n').last() == QLatin1String("word")) << layout.captionText.toStdString();

    // A caption that fits keeps its own lines.
    look.width = 289;
    look.caption = QStringLiteral("Multilingual Translator\r\n(57 Languages)");
    layout = LayOutButton(look);
    EXPECT_FALSE(layout.captionCut);
    // A caption that fits keeps its own breaks, with CRLF turned into a plain '\n'.
    EXPECT_EQ(layout.captionText, QStringLiteral("Multilingual Translator\n(57 Languages)"));
}

// The drawing keeps to the layout: no ink of the caption or the picture
// outside the content box, and the whole of the picture drawn.
TEST(ButtonPainter, NothingIsDrawnOutsideTheContentBox)
{
    for (const QString& caption : {kFlashCards, kWordGame, QStringLiteral("Supercalifragilisticexpialidocious")}) {
        ButtonLook look = baseLook(2);
        look.width = 289;
        look.height = 73;
        // A near-white back colour, so every pixel the caption or the picture draws differs from
        // it. Style 2 draws no border at rest, so the frame adds no ink.
        look.back = QColor(247, 247, 247);
        look.fore = Qt::black;
        look.caption = caption;
        look.font = captionFont(15);
        look.picture = redPicture(32);
        look.iconSize = QSize(32, 32);
        const QImage image = paint(look);
        const QRect content(4, 4, 289 - 8, 73 - 8);
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (at(image, x, y) != look.back) {
                    EXPECT_TRUE(content.contains(x, y)) << caption.toStdString() << " at " << x << "," << y;
                    ++ink;
                }
        // More ink than the 32 by 32 picture alone proves the caption was drawn too, and the red
        // bounds show the whole picture was.
        EXPECT_GT(ink, 32 * 32);
        EXPECT_EQ(redBounds(image).size(), QSize(32, 32));
    }
}

namespace {

// A picture of 2 x side pixels for a screen of ratio 2, in one-pixel stripes.
Picture stripedPicture(int side)
{
    // Columns alternate red and blue by x parity. At ratio 2 the 2 x side device pixels make a
    // picture of side logical pixels.
    QImage image(2 * side, 2 * side, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, x % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    image.setDevicePixelRatio(2);
    return Picture{image, Picture::Kind::Bitmap};
}

}  // namespace

// On a screen of ratio 2 the button is drawn at the screen's pixels: the
// picture's own fine stripes survive, not a half-size copy enlarged.
TEST(ButtonPainter, ScaledScreenDrawsAtTheScreensPixels)
{
    ButtonLook look = baseLook(4);
    look.width = 100;
    look.height = 50;
    look.devicePixelRatio = 2;
    look.picture = stripedPicture(16);
    look.iconSize = QSize(16, 16);
    const QImage image = paint(look);
    // At ratio 2 the 100 by 50 button is drawn as 200 by 100 device pixels, and the image keeps
    // ratio 2.
    EXPECT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(image.devicePixelRatio(), 2);
    const ButtonLayout layout = LayOutButton(look);
    // The layout is in logical pixels, so doubling the picture box's corner gives the device pixel
    // where the stripes start. All 32 device columns of a row must alternate.
    const QPoint device = layout.pictureBox.topLeft() * 2;
    for (int dx = 0; dx < 32; ++dx)
        EXPECT_EQ(at(image, device.x() + dx, device.y() + 5), dx % 2 ? QColor(255, 0, 0) : QColor(0, 0, 255)) << dx;

    // The frame's one-pixel lines cover whole pixels of the drawing.
    look.style = 0;
    const QImage framed = paint(look);
    // Device rows 99 and 98 together make the outermost ring's one logical pixel, and row 97
    // starts the next ring.
    EXPECT_EQ(at(framed, 100, 99), shifted(kGrey, -8, 3));
    EXPECT_EQ(at(framed, 100, 98), shifted(kGrey, -8, 3));
    EXPECT_EQ(at(framed, 100, 97), shifted(kGrey, -8, 2));
}

// A picture of 48 device pixels at ratio 2 reports its original size and icon width as 24 and gets
// a 24 by 24 box.
TEST(CommandButtonPicture, PictureForAScaledScreenKeepsItsOwnSize)
{
    UseClassicPalette();
    CommandButton button(nullptr, QStringLiteral("cmd"));
    button.resize(100, 80);
    button.setIconSize(2);
    button.setIcon(stripedPicture(24));
    EXPECT_EQ(button.OriginalPicSizeW(), 24);
    EXPECT_EQ(button.OriginalPicSizeH(), 24);
    EXPECT_EQ(button.IconWidth(), 24);
    EXPECT_EQ(button.Layout().pictureBox.size(), QSize(24, 24));
}

// The start menu's long captions in the button itself: all of it shown,
// inside the box, beside the whole picture.
TEST(CommandButtonLayout, StartMenuCaptionsFit)
{
    UseClassicPalette();
    for (const QString& caption : {kFlashCards, kWordGame}) {
        CommandButton button(nullptr, QStringLiteral("cmd"));
        button.setFont(captionFont(13));
        button.resize(289, 73);
        button.setCaption(caption);
        button.setButtonStyle(2);
        button.setIconSize(2);
        button.setIconPosition(1);
        button.setIcon(redPicture(32));
        // 289 - 8 by 73 - 8, the button inset by 4 on each side.
        const QRect content(4, 4, 281, 65);
        const ButtonLayout layout = button.Layout();
        EXPECT_TRUE(content.contains(layout.pictureBox));
        EXPECT_TRUE(content.contains(layout.captionBox));
        EXPECT_FALSE(layout.captionCut) << layout.captionText.toStdString();
        // The red bounds equal the picture box, so the button draws the whole picture exactly
        // where its layout puts it.
        EXPECT_EQ(redBounds(button.BackImage()), layout.pictureBox);
    }
}

// The program's button pictures, drawn on the mask colour: in a button, at
// either ratio, no pixel near cyan is left at the smoothed edges of the shapes.
TEST(ButtonPainter, ArtworkPicturesLeaveNoMaskColourFringe)
{
    const char* const names[] = {"start-newsreader",
                                 "start-translator",
                                 "start-dictionary",
                                 "start-tts",
                                 "start-wordgame",
                                 "start-flashcards",
                                 "speak",
                                 "pause",
                                 "continue",
                                 "stop"};
    for (const qreal ratio : {1.0, 2.0}) {
        for (const char* name : names) {
            const QImage art = ArtImage(QString::fromLatin1(name), QSize(32, 32), ratio);
            // ArtImage gives 32 by 32 logical pixels, times the ratio in device pixels.
            ASSERT_EQ(art.size(), QSize(32, 32) * ratio) << name;
            EXPECT_EQ(art.deviceIndependentSize(), QSizeF(32, 32)) << name;
            ButtonLook look = baseLook(4);
            look.width = 48;
            look.height = 48;
            look.back = QColor(247, 247, 247);
            look.devicePixelRatio = ratio;
            look.picture = Picture{art, Picture::Kind::Bitmap};
            look.iconSize = QSize(32, 32);
            // Cyan as the mask colour means any cyan blended into the smoothed edges would show as
            // a fringe.
            look.maskColor = QColor(0, 255, 255);
            const QImage image = paint(look);
            int fringe = 0;
            int drawn = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    // A fringe pixel is one close to cyan: low red, with high green and high blue.
                    fringe += qRed(p) < 96 && qGreen(p) >= 200 && qBlue(p) >= 200;
                    drawn += p != look.back.rgba();
                }
            EXPECT_EQ(fringe, 0) << name << " at ratio " << ratio;
            // Requires more than 40 logical pixels of drawing, scaled by the ratio squared, so an
            // empty picture cannot pass for one with no fringe.
            EXPECT_GT(drawn, 40 * ratio * ratio) << name;
        }
    }
}
