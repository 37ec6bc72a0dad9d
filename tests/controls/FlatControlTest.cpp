// The flat frame: child layout by type, the drop-down button and its arrow,
// the border colour, and the gallery program that renders every control.

#include "controls/FlatControl.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

using namespace wm;

namespace {

// Builds an unshown 800 by 600 window with a 200 by 100 FlatControl at (10, 10) and records its
// clicks and the button codes of its mouse signals. Showing is left to showAll, so a test can add
// the child whose type decides the layout first.
class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(800, 600);
        frame = new FlatControl(&window);
        frame->setGeometry(10, 10, 200, 100);
        QObject::connect(frame, &FlatControl::Click, [this] { events << QStringLiteral("Click"); });
        QObject::connect(frame, &FlatControl::MouseDown,
                         [this](int b, int, int, int) { events << QStringLiteral("MouseDown %1").arg(b); });
        QObject::connect(frame, &FlatControl::MouseUp,
                         [this](int b, int, int, int) { events << QStringLiteral("MouseUp %1").arg(b); });
    }
    void showAll()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QComboBox* addList(int items)
    {
        auto* list = new QComboBox(frame);
        for (int i = 0; i < items; ++i)
            list->addItem(QStringLiteral("item %1").arg(i));
        list->resize(200, 24);
        return list;
    }
    // Picture1 is the frame's drop-down button, and (5, 5) lies inside its 18 by 20 area.
    void clickButton() { QTest::mouseClick(frame->Picture1(), Qt::LeftButton, {}, QPoint(5, 5)); }

    QWidget window;
    FlatControl* frame = nullptr;
    QStringList events;
};

}  // namespace

// A 24-pixel-high list makes the frame 24 - 2 = 22 high, and the list sits at (-1, -1) so that its
// own border falls outside. R becomes a 20-wide strip at x 200 - 20 = 180 holding Picture1, inset
// by one pixel. T and B are one-pixel lines at y 0 and y 21.
TEST_F(FrameFixture, DropDownListTakesItsHeightMinusTwoAndGetsTheButton)
{
    QComboBox* list = addList(2);
    showAll();
    EXPECT_EQ(frame->height(), 22);
    EXPECT_EQ(list->geometry(), QRect(-1, -1, 200, 24));
    EXPECT_EQ(frame->R()->geometry(), QRect(180, 0, 20, 22));
    EXPECT_TRUE(frame->Picture1()->isVisible());
    EXPECT_EQ(frame->Picture1()->geometry(), QRect(1, 1, 18, 20));
    EXPECT_EQ(frame->T()->geometry(), QRect(0, 0, 200, 1));
    EXPECT_EQ(frame->B()->geometry(), QRect(0, 21, 200, 1));
    // The list's own button lies under the frame's: R is on top.
    EXPECT_EQ(frame->childAt(190, 10), frame->Picture1());
}

// The arrow is three rows in the border colour: x 6 to 10 at y 10, x 7 to 9 at y 11, and x 8 at y
// 12. The pixels just beyond each end and above and below it keep the window colour. The top, left
// and bottom edges change colour in the same call.
TEST_F(FrameFixture, ArrowIsADownwardTriangleInTheBorderColour)
{
    addList(1);
    showAll();
    frame->setBorderColor(RGBColour(255, 0, 128));
    const QImage surface = frame->Picture1()->Surface();  // 18 x 20: cx 9, cy 10
    const QColor pink(255, 0, 128);
    const QColor back = frame->palette().color(QPalette::Window);
    for (int x = 6; x <= 10; ++x)
        EXPECT_EQ(surface.pixelColor(x, 10), pink) << x;
    for (int x = 7; x <= 9; ++x)
        EXPECT_EQ(surface.pixelColor(x, 11), pink) << x;
    EXPECT_EQ(surface.pixelColor(8, 12), pink);
    for (const QPoint p : {QPoint(5, 10), QPoint(11, 10), QPoint(6, 11), QPoint(10, 11), QPoint(7, 12), QPoint(9, 12),
                           QPoint(8, 9), QPoint(8, 13)})
        EXPECT_EQ(surface.pixelColor(p), back) << p.x() << "," << p.y();
    // The edges took the colour at the same time.
    const QImage shown = frame->grab().toImage();
    EXPECT_EQ(shown.pixelColor(50, 0), pink);
    EXPECT_EQ(shown.pixelColor(0, 10), pink);
    EXPECT_EQ(shown.pixelColor(50, 21), pink);
}

// Each case builds a new holder and reassigns frame, so addList parents the list to the current
// frame. The three signals fire in every case. The popup opens only for an enabled list with at
// least one item, and it is hidden before the holder is destroyed.
TEST_F(FrameFixture, ButtonOpensOnlyAnEnabledListWithItems)
{
    struct Case {
        const char* name;
        int items;
        bool enabled;
        bool opens;
    };
    const Case cases[] = {{"empty", 0, true, false}, {"disabled", 3, false, false}, {"ready", 3, true, true}};
    for (const Case& c : cases) {
        QWidget holder;
        holder.resize(400, 300);
        events.clear();
        frame = new FlatControl(&holder);
        frame->setGeometry(10, 10, 200, 40);
        QObject::connect(frame, &FlatControl::Click, [this] { events << QStringLiteral("Click"); });
        QObject::connect(frame, &FlatControl::MouseDown,
                         [this](int b, int, int, int) { events << QStringLiteral("MouseDown %1").arg(b); });
        QObject::connect(frame, &FlatControl::MouseUp,
                         [this](int b, int, int, int) { events << QStringLiteral("MouseUp %1").arg(b); });
        QComboBox* list = addList(c.items);
        list->setEnabled(c.enabled);
        holder.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
        clickButton();
        EXPECT_EQ(events, QStringList({"MouseDown 1", "MouseUp 1", "Click"})) << c.name;
        EXPECT_EQ(list->view()->isVisible(), c.opens) << c.name;
        list->hidePopup();
    }
}

// Text edits, scroll bars and check boxes are placed one pixel outside each edge, which makes them
// two pixels larger. Tree views are placed two pixels outside, which makes them four larger. None
// of these types shows the drop-down button or changes the frame's size.
TEST_F(FrameFixture, ChildPlacementByType)
{
    struct Case {
        const char* name;
        QWidget* (*make)(QWidget*);
        QSize frameSize;
        QRect expected;
    };
    const Case cases[] = {
        {"web view or text box",
         [](QWidget* f) -> QWidget* { return new QTextEdit(f); },
         {600, 400},
         QRect(-1, -1, 602, 402)},
        {"horizontal scroll bar",
         [](QWidget* f) -> QWidget* { return new QScrollBar(Qt::Horizontal, f); },
         {150, 17},
         QRect(-1, -1, 152, 19)},
        {"tree view", [](QWidget* f) -> QWidget* { return new QTreeWidget(f); }, {150, 90}, QRect(-2, -2, 154, 94)},
        {"check box",
         [](QWidget* f) -> QWidget* { return new QCheckBox(QStringLiteral("x"), f); },
         {120, 20},
         QRect(-1, -1, 122, 22)},
    };
    for (const Case& c : cases) {
        QWidget holder;
        holder.resize(800, 600);
        auto* f = new FlatControl(&holder);
        f->setGeometry(QRect(QPoint(0, 0), c.frameSize));
        QWidget* child = c.make(f);
        holder.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
        EXPECT_EQ(child->geometry(), c.expected) << c.name;
        EXPECT_FALSE(f->Picture1()->isVisible()) << c.name;
        EXPECT_EQ(f->size(), c.frameSize) << c.name;
    }
}

// After a resize to 300 by 150, R moves to x 299 and B to y 149. A check box frame instead gets
// 2-pixel edges outlining a small box from x 0 to 11 and y 4 to 16.
TEST_F(FrameFixture, EdgesFollowResizeAndCheckBoxGetsASmallBox)
{
    new QTextEdit(frame);
    showAll();
    frame->resize(300, 150);
    EXPECT_EQ(frame->R()->geometry(), QRect(299, 0, 1, 150));
    EXPECT_EQ(frame->B()->geometry(), QRect(0, 149, 300, 1));

    QWidget holder;
    auto* f = new FlatControl(&holder);
    f->setGeometry(0, 0, 120, 20);
    new QCheckBox(QStringLiteral("x"), f);
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    EXPECT_EQ(f->T()->geometry(), QRect(0, 4, 10, 2));
    EXPECT_EQ(f->L()->geometry(), QRect(0, 4, 2, 11));
    EXPECT_EQ(f->R()->geometry(), QRect(10, 4, 2, 11));
    EXPECT_EQ(f->B()->geometry(), QRect(0, 15, 12, 2));
}

// Until it is set, BackColor follows the parent's Window colour and is not saved. Saved colours
// are unsigned integers. Loading them recolours the edges, so T becomes white.
TEST_F(FrameFixture, BackColourIsTheWindowsUnlessSet)
{
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(10, 20, 30));
    window.setPalette(palette);
    FlatControl inside(&window);
    EXPECT_EQ(inside.BackColor(), RGBColour(10, 20, 30));
    EXPECT_TRUE(inside.SaveProperties().isEmpty());
    inside.setBorderColor(kWhite);
    inside.setBackColor(RGBColour(1, 2, 3));
    const QVariantMap saved = inside.SaveProperties();
    EXPECT_EQ(saved.value(QStringLiteral("BorderColor")).toUInt(), kWhite);
    FlatControl copy(&window);
    copy.LoadProperties(saved);
    EXPECT_EQ(copy.BorderColor(), kWhite);
    EXPECT_EQ(copy.BackColor(), RGBColour(1, 2, 3));
    EXPECT_EQ(copy.T()->colour(), QColor(Qt::white));
}

// Runs the gallery with a temporary output directory, allowing up to two minutes. It expects exit
// code 0, prints stderr otherwise, and checks that each named PNG loads. Run without a directory,
// the program must exit with a nonzero code.
TEST(ControlsGallery, RendersEveryControlToPictures)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess gallery;
    gallery.start(wmtest::ProgramPath(QStringLiteral("wordmere-controls-gallery")), {out.path()});
    ASSERT_TRUE(gallery.waitForFinished(120000));
    EXPECT_EQ(gallery.exitCode(), 0) << gallery.readAllStandardError().toStdString();
    for (const char* name :
         {"button-style0-rest", "button-style3-pressed-icon", "button-style2-hover", "button-style4-disabled",
          "flat-combobox", "flat-webview", "flat-checkbox", "slider-rate-6", "progress-horizontal-0",
          "progress-horizontal-50", "progress-horizontal-100", "tooltip-balloon", "contact-sheet"}) {
        const QImage image(out.path() + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
        EXPECT_FALSE(image.isNull()) << name;
    }
    // Without OUTDIR it explains itself and fails.
    QProcess bare;
    bare.start(wmtest::ProgramPath(QStringLiteral("wordmere-controls-gallery")), {});
    ASSERT_TRUE(bare.waitForFinished(60000));
    EXPECT_NE(bare.exitCode(), 0);
}
