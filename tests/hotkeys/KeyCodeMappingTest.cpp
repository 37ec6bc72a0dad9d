#include "platform/keycodes/DirectInputKeyCodes.h"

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
        {0, 0},     {7, 0}, {255, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wm::DirectInputKeyCode(c.x), c.dik) << "X key code " << c.x;
}

}  // namespace

#include "platform/x11/KeyboardLayout.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

// Letters name the US key that carries them; everything else keeps its place.
TEST(KeyboardLayout, LettersGiveTheCodeOfTheUsKeyWithThatLetter)
{
    const struct {
        unsigned long keysym;
        int code;
    } cases[] = {
        {XK_a, 30},
        {XK_c, 46},
        {XK_v, 47},
        {XK_i, 23},
        {XK_q, 16},
        {XK_z, 44},
        {XK_C, 46},
        {XK_Z, 44},
        // Turkish letters outside A-Z, other symbols and no symbol at all.
        {XK_gbreve, 0},
        {XK_udiaeresis, 0},
        {XK_scedilla, 0},
        {XK_idotless, 0},
        {XK_odiaeresis, 0},
        {XK_ccedilla, 0},
        {XK_Iabovedot, 0},
        {XK_Cyrillic_es, 0},
        {XK_1, 0},
        {XK_bracketleft, 0},
        {XK_Control_L, 0},
        {NoSymbol, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wm::LetterKeyCode(c.keysym), c.code) << "keysym 0x" << std::hex << c.keysym;
}

TEST(KeyboardLayout, KeysOfTurkishFDvorakAndRussianLayouts)
{
    // X key code (evdev), the symbol at its first level, the engine's code.
    const struct {
        const char* layout;
        unsigned int x;
        unsigned long keysym;
        int code;
    } cases[] = {
        {"tr f", 55, XK_c, 46},  // the key labelled C sits where US has V
        {"tr f", 54, XK_v, 47},
        {"tr f", 24, XK_f, 33},         // US Q
        {"tr f", 39, XK_i, 23},         // US S
        {"tr f", 34, XK_q, 16},         // US [
        {"tr f", 26, XK_gbreve, 18},    // US E keeps its place
        {"tr f", 27, XK_idotless, 19},  // US R keeps its place
        {"tr f", 56, XK_ccedilla, 48},  // US B keeps its place
        {"tr f", 61, XK_comma, 53},     // punctuation keeps its place
        {"tr f", 37, XK_Control_L, 29},
        {"us dvorak", 31, XK_c, 46},  // US I
        {"us dvorak", 60, XK_v, 47},  // US .
        {"us dvorak", 54, XK_j, 36},  // US C
        {"us dvorak", 24, XK_apostrophe, 16},
        {"ru", 54, XK_Cyrillic_es, 46},  // no Latin letter: its place
        {"none", 55, NoSymbol, 47},
        {"none", 9, NoSymbol, 1},
        {"none", 300, XK_c, 46},
        {"none", 300, NoSymbol, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wm::x11::LayoutKeyCode(c.x, c.keysym), c.code) << c.layout << ", X key code " << c.x;
}

TEST(KeyboardLayout, GroupsAKeyLacksFollowItsGroupRule)
{
    const unsigned int clamp = XkbClampIntoRange;
    const unsigned int redirectTo1 = XkbRedirectIntoRange | (1 << 4);
    const unsigned int redirectTo3 = XkbRedirectIntoRange | (3 << 4);
    const struct {
        int group, groups;
        unsigned int info;
        int expected;
    } cases[] = {
        {0, 1, 0, 0},           {1, 2, 0, 1},                          // in range
        {1, 1, 0, 0},           {3, 2, 0, 1},           {2, 2, 0, 0},  // wrap
        {1, 1, clamp, 0},       {3, 2, clamp, 1},                      // clamp
        {2, 2, redirectTo1, 1}, {2, 2, redirectTo3, 0},                // redirect, out of range goes to 0
        {0, 0, 0, -1},                                                 // a key without symbols
    };
    for (const auto& c : cases)
        EXPECT_EQ(wm::x11::KeyGroupIndex(c.group, c.groups, c.info), c.expected)
            << "group " << c.group << " of " << c.groups << ", info 0x" << std::hex << c.info;
}

}  // namespace
