// Letter keys through libxkbcommon and the layouts of xkb-data.
#include "platform/evdev/EvdevKeymap.h"
#include "FakeKeymapSource.h"
#include "platform/evdev/EvdevKeymapSource.h"

#include <linux/input.h>

#include <gtest/gtest.h>

namespace {

using wm::evdev::EvdevKeymap;
using wm::evdev::KeymapOrigin;
using wm::evdev::Rmlvo;

// Letters are named by the letter they type in the layout, and every other key by its position.
// For example, in tr(f) KEY_V types c, so it gets 46, the code of the us C key. Right Ctrl, keypad
// Enter and KEY_UNKNOWN get engine codes that differ from their kernel codes.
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
    // Each case compiles its own keymap, so no lock or group state from one layout leaks into the
    // next.
    for (const auto& c : cases) {
        EvdevKeymap keymap;
        // ASSERT stops at the first layout that does not compile, since its Code results would be
        // meaningless.
        ASSERT_TRUE(keymap.Compile({"evdev", "pc105", c.layout, c.variant, ""})) << c.layout << "(" << c.variant << ")";
        EXPECT_EQ(keymap.Code(c.code), c.expected) << c.layout << "(" << c.variant << "), kernel code " << c.code;
    }
}

// An empty Rmlvo leaves every name blank, so libxkbcommon takes the XKB_DEFAULT_* variables. V
// giving 46 instead of the us 47 shows that tr(f) was used.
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

// After a failed compile, Code falls back to each key's position: C stays 46 and right Alt gets
// 184.
TEST(EvdevKeymap, WithoutAKeymapKeysKeepTheirPlace)
{
    EvdevKeymap keymap;
    EXPECT_FALSE(keymap.Compile({"evdev", "pc105", "no-such-layout", "", ""}));
    EXPECT_FALSE(keymap.Compiled());
    EXPECT_EQ(keymap.Code(KEY_C), 46);
    EXPECT_EQ(keymap.Code(KEY_RIGHTALT), 184);
}

// The X server's rules names are one NUL-separated run, in the order rules, model, layout,
// variant, options.
TEST(EvdevKeymap, TheXServersRulesNamesAreSplitAtTheirNuls)
{
    // The explicit length of 42 keeps the embedded NULs; without a size, QByteArray would stop at
    // the first one.
    const Rmlvo names = wm::evdev::RmlvoFromXkbRulesNames(QByteArray("evdev\0pc105\0us,tr\0,f\0grp:alt_shift_toggle\0", 42));
    EXPECT_EQ(names.rules, "evdev");
    EXPECT_EQ(names.model, "pc105");
    EXPECT_EQ(names.layout, "us,tr");
    EXPECT_EQ(names.variant, ",f");
    EXPECT_EQ(names.options, "grp:alt_shift_toggle");
    // Nine bytes: an empty model between two NULs and no fourth or fifth field, so model, variant
    // and options are all empty.
    const Rmlvo shorter = wm::evdev::RmlvoFromXkbRulesNames(QByteArray("evdev\0\0de", 9));
    EXPECT_EQ(shorter.layout, "de");
    EXPECT_TRUE(shorter.model.isEmpty());
    EXPECT_TRUE(shorter.options.isEmpty());
}

// Keymap text from a keyboard device compiles directly. Text that fails to compile, and empty
// text, leave no keymap behind.
TEST(EvdevKeymap, AKeyboardDevicesKeymapTextCompiles)
{
    EvdevKeymap keymap;
    ASSERT_TRUE(keymap.CompileText(wmtest::KeymapText("tr", "f")));
    EXPECT_EQ(keymap.Code(KEY_V), 46);
    EXPECT_FALSE(keymap.CompileText("xkb_keymap { not a keymap"));
    EXPECT_FALSE(keymap.CompileText({}));
    // The earlier tr(f) keymap would give 46 here; 47 shows that the failed CompileText calls
    // dropped it.
    EXPECT_EQ(keymap.Code(KEY_V), 47) << "no keymap: its place";
}

TEST(EvdevKeymap, ARenewedKeymapKeepsTheLockedGroup)
{
    // us,tr(f) switched by both Shift keys: switched to tr(f), the keymap is
    // renewed (a failed compile in between) and tr(f) stays.
    EvdevKeymap keymap;
    // us is the first group, so V types v and keeps its place, 47.
    ASSERT_TRUE(keymap.Compile({"evdev", "pc105", "us,tr", ",f", "grp:shifts_toggle"}));
    ASSERT_EQ(keymap.Code(KEY_V), 47);
    // Pressing both Shifts and letting go toggles the locked group under grp:shifts_toggle.
    for (const auto& [code, down] : {std::pair{KEY_LEFTSHIFT, true}, std::pair{KEY_RIGHTSHIFT, true},
                                     std::pair{KEY_RIGHTSHIFT, false}, std::pair{KEY_LEFTSHIFT, false}})
        keymap.Update(quint16(code), down);
    ASSERT_EQ(keymap.Code(KEY_V), 46) << "switched to tr(f)";
    EXPECT_FALSE(keymap.CompileText("xkb_keymap { not a keymap"));
    // The replacement keymap has the same groups, so the locked group index carries over from the
    // previous state, even across the failed compile.
    ASSERT_TRUE(keymap.CompileText(wmtest::KeymapText("us,tr", ",f", "grp:shifts_toggle")));
    EXPECT_EQ(keymap.Code(KEY_V), 46);
    // The same switch goes back to us.
    for (const auto& [code, down] : {std::pair{KEY_LEFTSHIFT, true}, std::pair{KEY_RIGHTSHIFT, true},
                                     std::pair{KEY_RIGHTSHIFT, false}, std::pair{KEY_LEFTSHIFT, false}})
        keymap.Update(quint16(code), down);
    EXPECT_EQ(keymap.Code(KEY_V), 47);
}

// LoadKeymap tries the keyboard device's keymap, then the X server's rules names, then
// libxkbcommon's defaults from the environment. PassedOver lists, in order, each origin skipped
// and why; the reason comes from the source's why text or from the compile failure.
TEST(EvdevKeymap, TheDeviceFirstThenTheRulesNamesThenLibxkbcommonsDefaults)
{
    const QByteArray trF = wmtest::KeymapText("tr", "f");
    ASSERT_FALSE(trF.isEmpty());
    const Rmlvo trFNames{"evdev", "pc105", "tr", "f", ""};
    const Rmlvo usNames{"evdev", "pc105", "us", "", ""};
    const Rmlvo badNames{"evdev", "pc105", "no-such-layout", "", ""};
    const QString noDevice = "XWayland's keyboard device (no X server)";
    const QString noNames = "the X server's rules names (none announced here)";
    // Each case's environment names a layout that gives another answer than
    // the origin expected, so a wrong order shows.
    const struct {
        const char* name;
        QByteArray device;
        std::optional<Rmlvo> rulesNames;
        const char* defaultLayout;
        const char* defaultVariant;
        KeymapOrigin origin;
        int codeOfV;  // 46: the key that types c in tr(f); 47: V by its place
        QStringList passedOver;
    } cases[] = {
        {"the device's keymap", trF, usNames, "us", "", KeymapOrigin::Device, 46, {}},
        {"no device: the rules names", {}, trFNames, "us", "", KeymapOrigin::RulesNames, 46, {noDevice}},
        {"a device keymap that does not compile: the rules names",
         "xkb_keymap { garbage",
         trFNames,
         "us",
         "",
         KeymapOrigin::RulesNames,
         46,
         {"XWayland's keyboard device (its keymap did not compile)"}},
        {"no device, no names: the defaults", {}, std::nullopt, "tr", "f", KeymapOrigin::Defaults, 46, {noDevice, noNames}},
        {"names that do not compile: the defaults",
         {},
         badNames,
         "tr",
         "f",
         KeymapOrigin::Defaults,
         46,
         {noDevice, "the X server's rules names (layout \"no-such-layout\" variant \"\" did not compile)"}},
        {"nothing compiles: every key by its place",
         {},
         std::nullopt,
         "no-such-layout",
         "",
         KeymapOrigin::None,
         47,
         {noDevice, noNames,
          "libxkbcommon's defaults (XKB_DEFAULT_LAYOUT \"no-such-layout\" variant \"\" did not compile)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("XKB_DEFAULT_LAYOUT", c.defaultLayout);
        qputenv("XKB_DEFAULT_VARIANT", c.defaultVariant);
        // A fresh shared state per case, so one case's device text or rules names never reach the
        // next.
        auto state = std::make_shared<wmtest::FakeKeymapState>();
        state->device = c.device;
        state->rulesNames = c.rulesNames;
        wmtest::FakeKeymapSource source(state);
        EvdevKeymap keymap;
        const wm::evdev::KeymapLoad load = wm::evdev::LoadKeymap(keymap, source);
        EXPECT_EQ(load.origin, c.origin);
        // Any origin other than None means some keymap compiled.
        EXPECT_EQ(keymap.Compiled(), c.origin != KeymapOrigin::None);
        EXPECT_EQ(keymap.Code(KEY_V), c.codeOfV);
        EXPECT_EQ(load.PassedOver(), c.passedOver);
    }
    // The defaults variables are cleared so that later tests compile without them.
    qunsetenv("XKB_DEFAULT_LAYOUT");
    qunsetenv("XKB_DEFAULT_VARIANT");
}

}  // namespace
