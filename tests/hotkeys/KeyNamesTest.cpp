/*
 * Checks the names getKeyName gives engine key codes: chosen codes against their names, an empty
 * string for codes without one, and how many codes in 0..255 are named at all.
 */
#include "hotkeys/KeyNames.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    int code;
    const char* name;
};

TEST(KeyNames, NamesByCode)
{
    const Case cases[] = {
        {1, "ESC"},
        {29, "LCTRL"},
        {46, "C"},
        {41, "`"},
        {43, "\\"},
        {52, "PERIOD"},
        {51, ","},
        {83, ","},
        {12, "-"},
        {74, "-"},
        {53, "/"},
        {181, "/"},
        {55, "*"},
        {78, "+"},
        {69, "vNUMLOCK"},
        {70, "SCROLLOCK"},
        {84, "F14"},
        {85, "F15"},
        {86, "F13"},
        {87, "F11"},
        {88, "F12"},
        {91, "NUMPAD_COMMA"},
        {116, "PAUSE"},
        {156, "NUMPAD_ENTER"},
        {157, "RCTRL"},
        {183, "SYSRQ"},
        {184, "RALT"},
        {199, "HOME"},
        {209, "PAGE_DOWN"},
        {219, "LWIN"},
        {220, "RWIN"},
        {221, "APPS"},
        {82, "NUMPAD_0"},
        {73, "NUMPAD_9"},
        // Codes without a name, among them the usual codes of F13..F15,
        // the keypad comma and Pause.
        {0, ""},
        {89, ""},
        {255, ""},
        {100, ""},
        {101, ""},
        {102, ""},
        {179, ""},
        {197, ""},
    };
    // QString's == treats a null and an empty string as equal, so a null result passes where "" is
    // expected.
    for (const Case& c : cases)
        EXPECT_EQ(wm::getKeyName(c.code), QString::fromLatin1(c.name)) << "code " << c.code;
}

TEST(KeyNames, HundredAndEightCodesHaveANameAndTheRestNone)
{
    int named = 0;
    for (int code = 0; code < 256; ++code)
        named += wm::getKeyName(code).isEmpty() ? 0 : 1;
    // Adding or removing any name in the table changes this count.
    EXPECT_EQ(named, 108);
    // Codes outside 0..255 give an empty name as well.
    EXPECT_EQ(wm::getKeyName(-1), QString());
    EXPECT_EQ(wm::getKeyName(256), QString());
}

}  // namespace
