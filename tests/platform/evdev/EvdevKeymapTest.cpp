// Letter keys through libxkbcommon and the layouts of xkb-data.
#include "platform/evdev/EvdevKeymap.h"

#include <linux/input.h>

#include <gtest/gtest.h>

namespace {

using wm::evdev::EvdevKeymap;
using wm::evdev::Rmlvo;

TEST(EvdevKeymap, LettersFollowTheLayoutOtherKeysTheirPlace)
{
    // Kernel key code, the engine's code.
    const struct {
        const char* layout;
        const char* variant;
        unsigned short code;
        int expected;
    } cases[] = {
        {"us", "", KEY_C, 46},
        {"us", "", KEY_A, 30},
        {"us", "", KEY_Z, 44},
        {"us", "", KEY_LEFTCTRL, 29},
        {"us", "", KEY_RIGHTCTRL, 157},
        {"us", "", KEY_ESC, 1},
        {"us", "", KEY_KPENTER, 156},
        {"us", "", KEY_UNKNOWN, 89},     // the helper's hidden key
        {"tr", "f", KEY_V, 46},          // types c
        {"tr", "f", KEY_C, 47},          // types v
        {"tr", "f", KEY_Q, 33},          // types f
        {"tr", "f", KEY_S, 23},          // types i
        {"tr", "f", KEY_LEFTBRACE, 16},  // types q
        {"tr", "f", KEY_E, 18},          // types ğ: its place
        {"tr", "f", KEY_R, 19},          // types ı: its place
        {"tr", "f", KEY_COMMA, 48},      // types b
        {"tr", "f", KEY_SLASH, 53},      // types a comma: its place
        {"tr", "f", KEY_LEFTCTRL, 29},
        {"us", "dvorak", KEY_I, 46},          // types c
        {"us", "dvorak", KEY_DOT, 47},        // types v
        {"us", "dvorak", KEY_C, 36},          // types j
        {"us", "dvorak", KEY_Q, 16},          // types ': its place
        {"us", "dvorak", KEY_SEMICOLON, 31},  // types s
        {"ru", "", KEY_C, 46},                // no Latin letter: its place
    };
    for (const auto& c : cases) {
        EvdevKeymap keymap;
        ASSERT_TRUE(keymap.Compile({"evdev", "pc105", c.layout, c.variant, ""})) << c.layout << "(" << c.variant << ")";
        EXPECT_EQ(keymap.Code(c.code), c.expected) << c.layout << "(" << c.variant << "), kernel code " << c.code;
    }
}

TEST(EvdevKeymap, EmptyNamesAreTakenFromTheEnvironment)
{
    qputenv("XKB_DEFAULT_LAYOUT", "tr");
    qputenv("XKB_DEFAULT_VARIANT", "f");
    EvdevKeymap keymap;
    ASSERT_TRUE(keymap.Compile({}));
    EXPECT_EQ(keymap.Code(KEY_V), 46);
    qunsetenv("XKB_DEFAULT_LAYOUT");
    qunsetenv("XKB_DEFAULT_VARIANT");
}

TEST(EvdevKeymap, WithoutAKeymapKeysKeepTheirPlace)
{
    EvdevKeymap keymap;
    EXPECT_FALSE(keymap.Compile({"evdev", "pc105", "no-such-layout", "", ""}));
    EXPECT_FALSE(keymap.Compiled());
    EXPECT_EQ(keymap.Code(KEY_C), 46);
    EXPECT_EQ(keymap.Code(KEY_RIGHTALT), 184);
}

TEST(EvdevKeymap, TheXServersRulesNamesAreSplitAtTheirNuls)
{
    const Rmlvo names = wm::evdev::RmlvoFromXkbRulesNames(QByteArray("evdev\0pc105\0us,tr\0,f\0grp:alt_shift_toggle\0", 42));
    EXPECT_EQ(names.rules, "evdev");
    EXPECT_EQ(names.model, "pc105");
    EXPECT_EQ(names.layout, "us,tr");
    EXPECT_EQ(names.variant, ",f");
    EXPECT_EQ(names.options, "grp:alt_shift_toggle");
    const Rmlvo shorter = wm::evdev::RmlvoFromXkbRulesNames(QByteArray("evdev\0\0de", 9));
    EXPECT_EQ(shorter.layout, "de");
    EXPECT_TRUE(shorter.model.isEmpty());
    EXPECT_TRUE(shorter.options.isEmpty());
}

}  // namespace
