/*
 * Checks where the pop-up dictionary opens, from saved left and top strings in twips, on a 1280 x
 * 1024 screen with a 343 x 130 window. The expected points show a scale of 15 twips to a pixel
 * (3000 gives 200). They also show a 4-pixel margin on every edge, and at the bottom the margin
 * comes above the taskbar.
 */
#include "ui/Twips.h"
#include "windows/lookup.h"

#include <gtest/gtest.h>

namespace {

// One table row. An empty optional means nothing was saved. The taskbar height is in pixels.
struct PlacementCase {
    const char* name;
    std::optional<QString> left, top;
    int taskbar;
    QPoint expected;  // pixels
};

class PlacementTable : public testing::TestWithParam<PlacementCase> {};

// Screen 1280 x 1024, window 343 x 130 pixels.
TEST_P(PlacementTable, PlacesThePopUpDictionary)
{
    const PlacementCase& c = GetParam();
    // The row's name is streamed so that a failure names the row.
    EXPECT_EQ(wm::lookup::Placement(c.left, c.top, QSize(1280, 1024), QSize(343, 130), c.taskbar), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTable,
    testing::Values(
        PlacementCase{"nothing saved: 4 pixels from the right edge and above the taskbar", std::nullopt, std::nullopt, 40,
                      QPoint(1280 - 4 - 343, 1024 - 44 - 130)},
        PlacementCase{"too far right: 60 twips from the right edge", QStringLiteral("999999"), QStringLiteral("3000"), 40,
                      QPoint(1280 - 343 - 4, 200)},
        PlacementCase{"top 0: 60 twips below the top", QStringLiteral("3000"), QStringLiteral("0"), 40, QPoint(200, 4)},
        PlacementCase{"not a number counts as 0", QStringLiteral("abc"), QStringLiteral(""), 0, QPoint(4, 4)},
        PlacementCase{"saved where it was dropped", QStringLiteral("4500"), QStringLiteral("7500"), 40, QPoint(300, 500)},
        PlacementCase{"the lower limit wins", QStringLiteral("4500"), QStringLiteral("99999"), 40,
                      QPoint(300, 1024 - 130 - 44)}));

}  // namespace
