#include "platform/x11/DirectInputKeyCodes.h"

#include <gtest/gtest.h>

namespace {

// X key codes of the evdev layout and the scan codes the engine expects.
TEST(DirectInputKeyCodes, MapsXKeyCodesToScanCodes)
{
    const struct {
        unsigned int x;
        int dik;
    } cases[] = {
        {9, 1},      // Escape
        {37, 29},    // Control_L
        {54, 46},    // c
        {50, 42},    // Shift_L
        {62, 54},    // Shift_R
        {64, 56},    // Alt_L
        {105, 157},  // Control_R
        {108, 184},  // Alt_R
        {104, 156},  // KP_Enter
        {106, 181},  // KP_Divide
        {110, 199},  // Home
        {111, 200},  // Up
        {113, 203},  // Left
        {114, 205},  // Right
        {116, 208},  // Down
        {118, 210},  // Insert
        {119, 211},  // Delete
        {133, 219},  // Super_L
        {134, 220},  // Super_R
        {135, 221},  // Menu
        {127, 197},  // Pause
        {94, 86},    // the extra key of ISO keyboards
        {191, 100},  // F13
        {96, 88},    // F12
        {0, 0},
        {7, 0},
        {255, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wm::x11::DirectInputKeyCode(c.x), c.dik) << "X key code " << c.x;
}

}  // namespace
