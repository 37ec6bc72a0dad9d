// The numbers the buttons and frames put in their mouse and key events.

#include "controls/MouseCodes.h"

#include <gtest/gtest.h>

using namespace wm;

TEST(MouseCodes, ButtonsAndModifiersAddUp)
{
    EXPECT_EQ(ButtonCode(Qt::LeftButton), 1);
    EXPECT_EQ(ButtonCode(Qt::RightButton), 2);
    EXPECT_EQ(ButtonCode(Qt::MiddleButton), 4);
    // The back button has no code of its own, so it counts as 0.
    EXPECT_EQ(ButtonCode(Qt::BackButton), 0);

    EXPECT_EQ(ButtonsCode(Qt::NoButton), 0);
    // Left 1 plus middle 4 gives 5; in the next line the back button adds nothing to 1 + 2 + 4.
    EXPECT_EQ(ButtonsCode(Qt::LeftButton | Qt::MiddleButton), 5);
    EXPECT_EQ(ButtonsCode(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton | Qt::BackButton), 7);

    EXPECT_EQ(ShiftCode(Qt::NoModifier), 0);
    // Shift counts 1 and Alt 4, so 5; Control counts 2, and Meta and the keypad flag add nothing.
    EXPECT_EQ(ShiftCode(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(ShiftCode(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier), 7);
    EXPECT_EQ(ShiftCode(Qt::KeypadModifier | Qt::ControlModifier), 2);
}
