/*
 * Tests the hotkey pick menu (wm::Balloon) and the pictures it is drawn from (wm::PickMenuArt).
 * Each menu is built by make() with three callbacks: one reads the channel map, where an absent
 * key reads as "0"; one records every write as "key=value" in call order; one records the
 * addresses it is asked to open. A QSignalSpy counts Closed. started() loads and shows a menu,
 * lets its five-write reset arrive and then empties the record, so a test sees only what its own
 * action writes. The tests drive the menu by mouse, keys, accessibility actions and direct calls
 * to Watch and CountdownTick, then compare the writes, the close count and the geometry.
 */
#include "pickpad/Balloon.h"
#include "pickpad/PickMenuArt.h"

#include "TestSupport.h"
#include "core/Sites.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMap>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Writes = QStringList;

class BalloonTest : public testing::Test {
protected:
    void SetUp() override { wmtest::ClearProgramSettings(); }

    // The lambdas capture the fixture, so the fixture must outlive every menu it makes. Each call
    // replaces the spy, so closed counts only the newest menu's Closed signals.
    std::unique_ptr<wm::Balloon> make()
    {
        auto balloon =
            std::make_unique<wm::Balloon>([this](const QString& key) { return channel.value(key, QStringLiteral("0")); },
                                          [this](const QString& key, const QString& value) { writes << key + u'=' + value; },
                                          [this](const QString& address) { opened << address; });
        closed = std::make_unique<QSignalSpy>(balloon.get(), &wm::Balloon::Closed);
        return balloon;
    }

    // A menu on screen whose start has reset the channel; the record of
    // writes starts empty.
    std::unique_ptr<wm::Balloon> started()
    {
        auto balloon = make();
        balloon->Load();
        balloon->show();
        // The WaitFor result is not checked: if the reset does not come within three seconds, the
        // record is still cleared and the later expectations fail instead.
        wmtest::WaitFor([&] { return writes.size() >= 5; }, std::chrono::milliseconds(3000));
        writes.clear();
        return balloon;
    }

    // Read by the menu through make()'s reader; an absent key answers "0", as a missing value
    // does.
    QMap<QString, QString> channel;
    // Kept in call order, so comparing whole lists checks the order of the writes as well as their
    // values.
    Writes writes;
    QStringList opened;
    // Recreated by make(), never shared between two menus.
    std::unique_ptr<QSignalSpy> closed;
};

TEST_F(BalloonTest, StartPlacesTheWindowAndResetsTheChannel)
{
    // The expected points are the channel values divided by 15: 4500 and 3000 give (300, 200).
    // 8587.5 gives 572.5 and is expected as 573, and 6930.5 gives 462.03, expected as 462.
    const struct {
        const char* left;
        const char* top;
        QPoint at;
    } cases[] = {
        {"4500", "3000", {300, 200}},
        {"8587.5", "6930.5", {573, 462}},  // a fraction as the main program writes it
        {"4500,4", "3000,6", {300, 200}},  // a comma as the decimal separator
        {nullptr, nullptr, {0, 0}},        // missing: the top-left corner
    };
    for (const auto& c : cases) {
        channel.clear();
        writes.clear();
        // A null left leaves Left and Top out of the channel, so both read as "0" and the menu
        // lands at (0, 0).
        if (c.left) {
            channel["Left"] = QString::fromLatin1(c.left);
            channel["Top"] = QString::fromLatin1(c.top);
        }
        auto balloon = make();
        balloon->Load();
        EXPECT_EQ(balloon->pos(), c.at) << c.left;
        EXPECT_EQ(balloon->size(), QSize(222, 188));
        EXPECT_EQ(balloon->windowTitle(), "HotkeyBalloon");
        // The channel is reset once the window is on screen.
        EXPECT_TRUE(writes.isEmpty());
        balloon->show();
        // The reset writes the five keys in this order, and only after show(); nothing is written
        // by Load() alone.
        EXPECT_TRUE(wmtest::WaitFor([&] { return writes.size() == 5; }, std::chrono::milliseconds(3000)));
        EXPECT_EQ(writes, Writes({"GetDefinition=0", "Speak=0", "Translate=0", "unload=0", "unloadwithchoice=0"}));
        // The three entries are rows 0 to 2, so index 3 means that no entry is highlighted.
        EXPECT_EQ(balloon->hoverIndex(), 3);
        EXPECT_TRUE(balloon->countdownRunning());
        // The countdown starts at 9, and nine ticks bring it to 0 and close the menu (see
        // CountdownClosesAtZeroAfterNineTicks).
        EXPECT_EQ(balloon->countdownText(), "9");
    }
}

TEST_F(BalloonTest, AnyButtonOnAnEntryMakesTheChoiceInItsOrder)
{
    // Whatever the button, the three flags are written with only the chosen row's flag at 1, and
    // unloadwithchoice=1 comes last.
    const struct {
        int row;
        Qt::MouseButton button;
        Writes expected;
    } cases[] = {
        {0, Qt::LeftButton, {"lookupdef=1", "translateme=0", "speak=0", "unloadwithchoice=1"}},
        {1, Qt::LeftButton, {"lookupdef=0", "translateme=1", "speak=0", "unloadwithchoice=1"}},
        {2, Qt::LeftButton, {"lookupdef=0", "translateme=0", "speak=1", "unloadwithchoice=1"}},
        {1, Qt::RightButton, {"lookupdef=0", "translateme=1", "speak=0", "unloadwithchoice=1"}},
        {0, Qt::MiddleButton, {"lookupdef=1", "translateme=0", "speak=0", "unloadwithchoice=1"}},
    };
    for (const auto& c : cases) {
        auto balloon = started();
        // A press alone, with no release, makes the choice. The link and the close picture instead
        // wait for a left release over them.
        QTest::mousePress(balloon->entry(c.row), c.button, {}, QPoint(20, 10));
        EXPECT_EQ(writes, c.expected) << "row " << c.row;
        EXPECT_EQ(closed->size(), 1);
        EXPECT_FALSE(balloon->isVisible());
    }
}

// Here the press comes before the reset has been written, and the reset must still be written
// first and not again afterwards.
TEST_F(BalloonTest, AChoiceBeforeTheFirstExposeStillResetsTheChannelFirst)
{
    auto balloon = make();
    balloon->Load();
    balloon->show();
    QTest::mousePress(balloon->entry(2), Qt::LeftButton, {}, QPoint(20, 10));
    // Five reset writes, then the four writes of the choice: nine in all.
    EXPECT_EQ(writes, Writes({"GetDefinition=0", "Speak=0", "Translate=0", "unload=0", "unloadwithchoice=0", "lookupdef=0",
                              "translateme=0", "speak=1", "unloadwithchoice=1"}));
    wmtest::Pause(std::chrono::milliseconds(100), "time for a second reset that must not come");
    EXPECT_EQ(writes.size(), 9);  // and only once
}

TEST_F(BalloonTest, HoverShowsTheRowAndPausesTheCountdown)
{
    auto balloon = started();
    QTest::mouseMove(balloon->entry(1), QPoint(30, 10));
    EXPECT_EQ(balloon->hoverIndex(), 1);
    EXPECT_FALSE(balloon->countdownRunning());
    QTest::mouseMove(balloon->entry(2), QPoint(30, 10));
    EXPECT_EQ(balloon->hoverIndex(), 2);

    // The link underlines without touching the countdown or the picture.
    QTest::mouseMove(balloon->homeLink(), QPoint(20, 5));
    EXPECT_TRUE(balloon->homeLink()->font().underline());
    EXPECT_EQ(balloon->hoverIndex(), 2);

    // (100, 14) is on the menu itself, above the first entry at y 32. It clears the highlight and
    // the underline but does not resume the countdown.
    QTest::mouseMove(balloon.get(), QPoint(100, 14));
    EXPECT_EQ(balloon->hoverIndex(), 3);
    EXPECT_FALSE(balloon->homeLink()->font().underline());
    EXPECT_FALSE(balloon->countdownRunning());
}

TEST_F(BalloonTest, LeavingTheWindowsRectangleResumesTheCountdown)
{
    // 1500 / 15 = 100 pixels on each axis.
    channel["Left"] = "1500";  // 100, 100 pixels
    channel["Top"] = "1500";
    auto balloon = started();
    // The rectangle counted as inside runs from 100 to 322 across and from 100 to 288 down. That
    // is one pixel past QRect's right() of 321 and bottom() of 287, so 323 and 289 are outside,
    // and so is 99.
    ASSERT_EQ(balloon->geometry(), QRect(100, 100, 222, 188));
    const struct {
        QPoint pointer;
        bool resumes;
    } cases[] = {
        {{150, 130}, false},  // over the panel
        {{150, 270}, false},  // over the transparent part below it
        {{322, 288}, false},  // the far edges count as inside
        {{100, 100}, false}, {{323, 200}, true}, {{150, 289}, true}, {{99, 150}, true},
    };
    for (const auto& c : cases) {
        // Each case pauses the countdown again first, so every check starts from a paused menu.
        QTest::mouseMove(balloon->entry(0), QPoint(20, 10));  // pauses the countdown
        ASSERT_FALSE(balloon->countdownRunning());
        QCursor::setPos(c.pointer);
        // Stops the case if the platform did not put the pointer where asked, since Watch reads
        // QCursor::pos().
        ASSERT_EQ(QCursor::pos(), c.pointer);
        // Called directly, rather than waiting for the watch's timer to fire.
        balloon->Watch();
        EXPECT_EQ(balloon->countdownRunning(), c.resumes) << c.pointer.x() << "," << c.pointer.y();
    }
    // Resuming goes on from the number shown.
    balloon->CountdownTick();
    balloon->CountdownTick();
    QTest::mouseMove(balloon->entry(0), QPoint(20, 10));
    QCursor::setPos(0, 0);
    balloon->Watch();
    balloon->CountdownTick();
    EXPECT_EQ(balloon->countdownText(), "6");
}

TEST_F(BalloonTest, UnderWaylandAPointerLastSeenOverTheMenuButGoneFromItResumesTheCountdown)
{
    // The X server keeps the pointer's last place over an X11 window while
    // it is over a Wayland program's window: there only the menu's own
    // enter and leave say whether it is still over the menu.
    const QByteArray saved = qgetenv("WAYLAND_DISPLAY");
    const struct {
        bool wayland;
        bool underMouse;
        bool resumes;
    } cases[] = {{false, false, false}, {false, true, false}, {true, true, false}, {true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "wayland " << c.wayland << ", under the pointer " << c.underMouse);
        // With WAYLAND_DISPLAY set, only the menu's under-the-pointer state decides. Without it, a
        // pointer inside the rectangle keeps the countdown paused whatever that state says.
        if (c.wayland)
            qputenv("WAYLAND_DISPLAY", "wayland-0");
        else
            qunsetenv("WAYLAND_DISPLAY");
        channel["Left"] = "1500";  // 100, 100 pixels
        channel["Top"] = "1500";
        auto balloon = started();
        QTest::mouseMove(balloon->entry(0), QPoint(20, 10));  // pauses the countdown
        ASSERT_FALSE(balloon->countdownRunning());
        QCursor::setPos(150, 130);  // inside the window's rectangle
        // Set directly, standing in for the enter and leave events that would set it.
        balloon->setAttribute(Qt::WA_UnderMouse, c.underMouse);
        balloon->Watch();
        EXPECT_EQ(balloon->countdownRunning(), c.resumes);
    }
    // isNull tells an unset variable from one set to an empty value, so the environment is
    // restored exactly.
    if (saved.isNull())
        qunsetenv("WAYLAND_DISPLAY");
    else
        qputenv("WAYLAND_DISPLAY", saved);
}

TEST_F(BalloonTest, CountdownClosesAtZeroAfterNineTicks)
{
    auto balloon = started();
    QStringList shown;
    for (int i = 0; i < 8; ++i) {
        balloon->CountdownTick();
        shown << balloon->countdownText();
    }
    EXPECT_EQ(shown, QStringList({"8", "7", "6", "5", "4", "3", "2", "1"}));
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_EQ(closed->size(), 0);
    // The ninth tick reaches 0. It writes only unload=1 and none of the choice flags, and it
    // closes the menu.
    balloon->CountdownTick();
    EXPECT_EQ(balloon->countdownText(), "0");
    EXPECT_EQ(writes, Writes({"unload=1"}));
    EXPECT_EQ(closed->size(), 1);
}

TEST_F(BalloonTest, EscAndTheClosePictureCloseWithoutChoice)
{
    {
        auto balloon = started();
        // A key other than Escape writes nothing and leaves the menu open.
        QTest::keyClick(balloon.get(), Qt::Key_A);
        EXPECT_TRUE(writes.isEmpty());
        QTest::keyClick(balloon.get(), Qt::Key_Escape);
        EXPECT_EQ(writes, Writes({"unload=1"}));
        EXPECT_EQ(closed->size(), 1);
    }
    {
        auto balloon = started();
        EXPECT_EQ(balloon->closePicture()->toolTip(), "Close");
        QTest::mouseClick(balloon->closePicture(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(writes, Writes({"unload=1"}));
        EXPECT_EQ(closed->size(), 1);
    }
}

TEST_F(BalloonTest, HomeSiteLinkOpensTheAddressAndWritesNothing)
{
    auto balloon = started();
    EXPECT_EQ(balloon->homeLink()->text(), wm::HomeSite());
    // The address goes to the opener callback. Nothing is written to the channel, yet the menu
    // still closes.
    QTest::mouseClick(balloon->homeLink(), Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(opened, QStringList({wm::HomeSite()}));
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_EQ(closed->size(), 1);
}

TEST_F(BalloonTest, TheLinkAndTheClosePictureTakeOnlyALeftClickOverThem)
{
    enum Control { Link, ClosePicture };
    const struct {
        const char* name;
        Qt::MouseButton button;
        bool releasedOver;
        bool acts;
    } gestures[] = {
        {"left click", Qt::LeftButton, true, true},
        {"right click", Qt::RightButton, true, false},
        {"middle click", Qt::MiddleButton, true, false},
        {"left press carried off", Qt::LeftButton, false, false},
    };
    for (const Control control : {Link, ClosePicture}) {
        for (const auto& g : gestures) {
            opened.clear();
            auto balloon = started();
            // Both branches are cast to QWidget* because the conditional operator needs one common
            // type.
            QWidget* target = control == Link ? static_cast<QWidget*>(balloon->homeLink())
                                              : static_cast<QWidget*>(balloon->closePicture());
            const QPoint over(5, 5);
            QTest::mousePress(target, g.button, {}, over);
            EXPECT_EQ(closed->size(), 0) << g.name << ": nothing happens on the press";
            // (-60, 40) lies outside the target, so this release is a press carried off it.
            QTest::mouseRelease(target, g.button, {}, g.releasedOver ? over : QPoint(-60, 40));
            const char* what = control == Link ? "link" : "close picture";
            EXPECT_EQ(closed->size(), g.acts ? 1 : 0) << what << ", " << g.name;
            if (control == Link) {
                EXPECT_EQ(opened, g.acts ? QStringList{wm::HomeSite()} : QStringList()) << g.name;
                EXPECT_TRUE(writes.isEmpty()) << g.name;
            } else {
                EXPECT_EQ(writes, g.acts ? Writes{"unload=1"} : Writes()) << g.name;
            }
        }
    }
}

// What a screen reader meets: every part that acts is a named push button
// or link, and its press action does what the click does.
TEST_F(BalloonTest, AScreenReaderFindsEveryPartNamedAndPressesIt)
{
    enum Part { Entry0, Entry1, Entry2, Link, ClosePicture };
    const struct {
        Part part;
        QAccessible::Role role;
        // An empty name in the table means that the home site's address is expected, as compared
        // at the name check.
        const char* name;  // empty: the home site's address
        Writes writes;
        bool opens;
    } cases[] = {
        {Entry0,
         QAccessible::Button,
         "Look-Up Definition",
         {"lookupdef=1", "translateme=0", "speak=0", "unloadwithchoice=1"},
         false},
        {Entry1,
         QAccessible::Button,
         "Translate to >>",
         {"lookupdef=0", "translateme=1", "speak=0", "unloadwithchoice=1"},
         false},
        {Entry2,
         QAccessible::Button,
         "Speak Text (TTS)",
         {"lookupdef=0", "translateme=0", "speak=1", "unloadwithchoice=1"},
         false},
        {Link, QAccessible::Link, "", {}, true},
        {ClosePicture, QAccessible::Button, "Close", {"unload=1"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.part));
        opened.clear();
        auto balloon = started();
        QWidget* widget = c.part == Link           ? static_cast<QWidget*>(balloon->homeLink())
                          : c.part == ClosePicture ? static_cast<QWidget*>(balloon->closePicture())
                                                   : balloon->entry(int(c.part));
        QAccessibleInterface* part = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->role(), c.role);
        EXPECT_EQ(part->text(QAccessible::Name), *c.name ? QString::fromLatin1(c.name) : wm::HomeSite());
        EXPECT_FALSE(part->state().focusable) << "the menu never takes the focus";
        QAccessibleActionInterface* actions = part->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // The press action must give exactly the writes, the opened address and the single close
        // that a click gives.
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(opened, c.opens ? QStringList{wm::HomeSite()} : QStringList());
        EXPECT_EQ(closed->size(), 1);
    }
}

TEST_F(BalloonTest, ATextOfOneWordKeepsTheThreeEntriesAlone)
{
    // Missing ("0" as the channel reads it), empty, or no word in it.
    for (const char* words : {static_cast<const char*>(nullptr), "", "0", "12 --"}) {
        SCOPED_TRACE(words ? words : "missing");
        channel.clear();
        if (words)
            channel["words"] = QString::fromLatin1(words);
        auto balloon = started();
        EXPECT_TRUE(balloon->words().isEmpty());
        EXPECT_EQ(balloon->wordEntry(0), nullptr);
        EXPECT_EQ(balloon->size(), QSize(222, 188));
        // No word label exists at all, not just a hidden one.
        EXPECT_TRUE(balloon->findChildren<QLabel*>(QStringLiteral("Word_0")).isEmpty());
        // (111, 150) lies below the 119-pixel-high panel; with no words, that area stays cut out
        // of the window.
        EXPECT_FALSE(balloon->mask().contains(QPoint(111, 150))) << "nothing shows below the panel";
    }
}

TEST_F(BalloonTest, ACopiedSentenceOffersItsWordsUnderTheEntriesWithinTheWindow)
{
    // The second sentence has more than twelve words and keeps its first twelve. The third pairs a
    // very long word with a short one, and both must still fit within the 222-pixel width.
    const struct {
        const char* words;
        int count;
    } cases[] = {
        {"The ship left harbour", 4},
        {"Dolmabahçe sarayının önünde uzun kuyruklar oluştuğunu gördük ama yine de beklemeye karar verdik ve girdik", 12},
        {"Pneumonoultramicroscopicsilicovolcanoconi short", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        channel["words"] = QString::fromUtf8(c.words);
        auto balloon = started();
        ASSERT_EQ(balloon->words().size(), c.count);
        // The words are split on single spaces, in order, and kept up to the count.
        EXPECT_EQ(balloon->words(), QString::fromUtf8(c.words).split(u' ').mid(0, c.count)) << "at most twelve";
        EXPECT_EQ(balloon->width(), 222);
        EXPECT_GE(balloon->height(), 188);
        // The three entries stay where they were.
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(balloon->entry(row)->geometry(), QRect(6, 32 + 22 * row, 209, 20));
        QRegion taken;
        for (int i = 0; i < c.count; ++i) {
            QWidget* word = balloon->wordEntry(i);
            ASSERT_NE(word, nullptr);
            const QRect at = word->geometry();
            EXPECT_TRUE(word->isVisible());
            // kHeight is the panel picture's height, 119 as FourLooks checks, so every word sits
            // under the panel.
            EXPECT_GT(at.top(), wm::PickMenuArt::kHeight) << "under the menu's panel";
            EXPECT_TRUE(balloon->rect().contains(at)) << i;
            // The word's centre must be in the mask, so it is shown rather than cut away with the
            // cyan.
            EXPECT_TRUE(balloon->mask().contains(at.center())) << "shown, not cut out: " << i;
            // taken gathers the rectangles placed so far, so each word is checked against all the
            // earlier ones.
            EXPECT_FALSE(taken.intersects(at)) << "words overlap: " << i;
            taken += at;
        }
        EXPECT_EQ(balloon->wordEntry(c.count), nullptr);
        // Closes the menu before the next case makes another one.
        QTest::keyClick(balloon.get(), Qt::Key_Escape);
    }
}

TEST_F(BalloonTest, PickingAWordReportsItWithNoEntryChosenAndTheFlagLast)
{
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        writes.clear();
        channel["words"] = QStringLiteral("The ship left harbour");
        auto balloon = started();
        QTest::mouseMove(balloon->wordEntry(3), QPoint(5, 5));
        EXPECT_EQ(balloon->hotWord(), 3);
        // A hovered word highlights no entry (index 3) but sets hotWord, and the countdown stays
        // paused.
        EXPECT_EQ(balloon->hoverIndex(), 3);
        EXPECT_FALSE(balloon->countdownRunning()) << "the pointer rests on the menu";
        QTest::mouseMove(balloon->entry(0), QPoint(30, 10));
        EXPECT_EQ(balloon->hotWord(), -1);
        QTest::mousePress(balloon->wordEntry(3), button, {}, QPoint(5, 5));
        // The three flags are all 0, the picked word follows as myword, and unloadwithchoice=1
        // comes last.
        EXPECT_EQ(writes, Writes({"lookupdef=0", "translateme=0", "speak=0", "myword=harbour", "unloadwithchoice=1"}));
        EXPECT_EQ(closed->size(), 1);
        EXPECT_FALSE(balloon->isVisible());
    }
}

TEST_F(BalloonTest, AScreenReaderNamesEachOfferedWordAndPicksIt)
{
    channel["words"] = QStringLiteral("Güneş doğdu");
    auto balloon = started();
    QAccessibleInterface* word = QAccessible::queryAccessibleInterface(balloon->wordEntry(1));
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->role(), QAccessible::Button);
    // The name is the word after a fixed prefix, non-ASCII letters included.
    EXPECT_EQ(word->text(QAccessible::Name), QStringLiteral("Add to my words: doğdu"));
    EXPECT_FALSE(word->state().focusable);
    ASSERT_NE(word->actionInterface(), nullptr);
    word->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(writes, Writes({"lookupdef=0", "translateme=0", "speak=0", "myword=doğdu", "unloadwithchoice=1"}));
}

TEST_F(BalloonTest, AClosedMenuMakesNoFurtherChoice)
{
    auto balloon = started();
    QTest::keyClick(balloon.get(), Qt::Key_Escape);
    writes.clear();
    balloon->CountdownTick();
    // Ten ticks from 9 would have reached 0; a closed menu must write nothing for them.
    for (int i = 0; i < 9; ++i)
        balloon->CountdownTick();
    EXPECT_TRUE(writes.isEmpty());
}

// The artwork: white panel, grey frame, cyan corners, the band of the
// highlighted row and the orange-red title.
TEST(PickMenuArt, FourLooks)
{
    namespace Art = wm::PickMenuArt;
    // Each look highlights the row with its number; look 3 highlights none of the three rows.
    for (int look = 0; look < 4; ++look) {
        const QImage image = Art::Picture(look).toImage();
        // The picture is the panel part only, 119 high; the window's 188 includes the area below
        // it.
        ASSERT_EQ(image.size(), QSize(222, 119));
        EXPECT_EQ(QColor(image.pixel(0, 0)), Art::kCyan);
        EXPECT_EQ(QColor(image.pixel(221, 118)), Art::kCyan);
        EXPECT_EQ(QColor(image.pixel(111, 0)), Art::kFrame);
        EXPECT_EQ(QColor(image.pixel(0, 60)), Art::kFrame);
        bool title = false;
        for (int x = 30; x < 200 && !title; ++x)
            for (int y = 4; y < 27 && !title; ++y)
                title = QColor(image.pixel(x, y)) == Art::kTitle;
        EXPECT_TRUE(title) << "look " << look;
        for (int row = 0; row < 3; ++row) {
            const QRect band = Art::RowRect(row);
            // The band's top-right pixel shows the band colour only on the highlighted row and the
            // panel colour elsewhere.
            const QColor corner(image.pixel(band.right(), band.top()));
            EXPECT_EQ(corner, row == look ? Art::kBand : Art::kPanel) << "look " << look << " row " << row;
            // The highlighted row's text is white on the band.
            if (row == look) {
                bool white = false;
                // The search starts 44 pixels in from the band's left edge and looks for white
                // anywhere to the right of that.
                for (int x = band.left() + 44; x < band.right() && !white; ++x)
                    for (int y = band.top(); y <= band.bottom() && !white; ++y)
                        white = QColor(image.pixel(x, y)) == QColor(Qt::white);
                EXPECT_TRUE(white);
            }
        }
    }
}

TEST_F(BalloonTest, CyanIsCutOutOfTheWindow)
{
    auto balloon = started();
    const QRegion mask = balloon->mask();
    EXPECT_TRUE(mask.contains(QPoint(111, 60)));    // the panel
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));      // a cyan corner
    EXPECT_FALSE(mask.contains(QPoint(111, 150)));  // below the panel
}

}  // namespace

// On a screen of ratio 2 the menu is drawn at the screen's pixels, while its
// outline keeps to whole window pixels: each window pixel is all cyan or no
// cyan at all, as the colour key that cuts the window out sees it.
TEST(PickMenuArt, ScaledScreenDrawsSharpWithinTheSameOutline)
{
    namespace Art = wm::PickMenuArt;
    // Checks the first look and kNoRow at ratio 1 and at ratio 2.
    for (int look : {0, Art::kNoRow}) {
        const QImage one = Art::Picture(look, 1).toImage();
        const QImage two = Art::Picture(look, 2).toImage();
        // At ratio 2 the picture is 222 × 2 by 119 × 2 device pixels.
        ASSERT_EQ(two.size(), QSize(444, 238));
        EXPECT_EQ(two.devicePixelRatio(), 2);
        int detail = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x) {
                const bool cyan = QColor(one.pixel(x, y)) == Art::kCyan;
                // d from 0 to 3 walks the 2×2 block for window pixel (x, y): d % 2 picks the
                // column, d / 2 the row. All four must agree with the ratio-1 pixel on being cyan.
                for (int d = 0; d < 4; ++d)
                    ASSERT_EQ(QColor(two.pixel(2 * x + d % 2, 2 * y + d / 2)) == Art::kCyan, cyan)
                        << "look " << look << " at " << x << "," << y;
                // Texts and icons: finer than an enlarged copy of the small picture.
                if (two.pixel(2 * x, 2 * y) != two.pixel(2 * x + 1, 2 * y + 1))
                    ++detail;
            }
        EXPECT_GT(detail, 300) << "look " << look;
    }
    // At ratio 2, a 14-pixel close picture has 28 by 28 device pixels but keeps a 14 by 14 logical
    // size.
    EXPECT_EQ(Art::ClosePicture(14, 2).size(), QSize(28, 28));
    EXPECT_EQ(Art::ClosePicture(14, 2).deviceIndependentSize(), QSizeF(14, 14));
}

namespace {

TEST_F(BalloonTest, AMenuMadeAheadOfNeedWaitsUnseenUntilItIsLoaded)
{
    channel[QStringLiteral("Left")] = QStringLiteral("4500");
    channel[QStringLiteral("Top")] = QStringLiteral("3000");
    auto balloon = make();
    // Standby prepares the menu without a caption, without showing it and without starting any
    // timer.
    balloon->Standby();
    EXPECT_TRUE(balloon->windowTitle().isEmpty()) << "nothing finds it by its caption";
    EXPECT_FALSE(balloon->isVisible());
    // A pointer outside the window would resume a countdown if the watch were running, so an idle
    // countdown here shows that no watch runs.
    QCursor::setPos(0, 0);  // outside: a running pointer watch would start the countdown
    wmtest::Pause(std::chrono::milliseconds(400), "the pointer watch would have run");
    EXPECT_FALSE(balloon->countdownRunning()) << "no timer runs while it waits";
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_EQ(closed->count(), 0);

    // Woken: the start as a fresh menu's, from the channel as it is now.
    balloon->Load();
    balloon->show();
    EXPECT_EQ(balloon->windowTitle(), QStringLiteral("HotkeyBalloon"));
    // The position comes from the channel values read at Load(): 4500 / 15 = 300 and 3000 / 15 =
    // 200.
    EXPECT_EQ(balloon->pos(), QPoint(300, 200));
    // The countdown is already running right after show(), before the reset writes are waited for.
    EXPECT_TRUE(balloon->countdownRunning());
    EXPECT_TRUE(wmtest::WaitFor([&] { return writes.size() >= 5; }, std::chrono::milliseconds(3000)))
        << "the channel is reset once it is on screen";
    EXPECT_EQ(balloon->countdownText(), QStringLiteral("9"));
}

}  // namespace
