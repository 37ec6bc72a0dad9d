#include "platform/keycodes/DirectInputKeyCodes.h"

namespace wm {

namespace {

// X key codes are the kernel's input event codes + 8.
constexpr unsigned int kEvdevOffset = 8;

struct Pair {
    unsigned int evdev;
    int dik;
};

// Kernel codes past the main block, with the scan code of the same key.
constexpr Pair kExtended[] = {
    {89, 115},   // RO -> ABNT_C1
    {92, 121},   // HENKAN -> CONVERT
    {93, 112},   // KATAKANAHIRAGANA -> KANA
    {94, 123},   // MUHENKAN -> NOCONVERT
    {96, 156},   // KPENTER
    {97, 157},   // RIGHTCTRL
    {98, 181},   // KPSLASH
    {99, 183},   // SYSRQ
    {100, 184},  // RIGHTALT
    {102, 199},  // HOME
    {103, 200},  // UP
    {104, 201},  // PAGEUP
    {105, 203},  // LEFT
    {106, 205},  // RIGHT
    {107, 207},  // END
    {108, 208},  // DOWN
    {109, 209},  // PAGEDOWN
    {110, 210},  // INSERT
    {111, 211},  // DELETE
    {113, 160},  // MUTE
    {114, 174},  // VOLUMEDOWN
    {115, 176},  // VOLUMEUP
    {116, 222},  // POWER
    {117, 141},  // KPEQUAL
    {119, 197},  // PAUSE
    {121, 179},  // KPCOMMA
    {124, 125},  // YEN
    {125, 219},  // LEFTMETA
    {126, 220},  // RIGHTMETA
    {127, 221},  // COMPOSE (the menu key)
    {128, 232},  // STOP
    {140, 161},  // CALC
    {142, 223},  // SLEEP
    {143, 227},  // WAKEUP
    {155, 236},  // MAIL
    {156, 230},  // BOOKMARKS
    {157, 235},  // COMPUTER
    {158, 234},  // BACK
    {159, 233},  // FORWARD
    {163, 153},  // NEXTSONG
    {164, 162},  // PLAYPAUSE
    {165, 144},  // PREVIOUSSONG
    {166, 164},  // STOPCD
    {172, 178},  // HOMEPAGE
    {173, 231},  // REFRESH
    {183, 100},  // F13
    {184, 101},  // F14
    {185, 102},  // F15
    {217, 229},  // SEARCH
    {226, 237},  // MEDIA
};

// The codes of the US keys A to Z, in letter order.
constexpr int kLetterCodes[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A..M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N..Z
};

constexpr unsigned long kKeysymLowerA = 0x61;
constexpr unsigned long kKeysymLowerZ = 0x7a;
constexpr unsigned long kKeysymUpperA = 0x41;
constexpr unsigned long kKeysymUpperZ = 0x5a;

}  // namespace

int DirectInputKeyCode(unsigned int xKeycode)
{
    if (xKeycode < kEvdevOffset)
        return 0;
    const unsigned int evdev = xKeycode - kEvdevOffset;
    // The main block (Esc to F12) has the same numbers in both schemes;
    // 84 and 85 are no keys of a standard keyboard.
    if (evdev >= 1 && evdev <= 88)
        return (evdev == 84 || evdev == 85) ? 0 : int(evdev);
    for (const Pair& p : kExtended)
        if (p.evdev == evdev)
            return p.dik;
    return 0;
}

int LetterKeyCode(unsigned long keysym)
{
    if (keysym >= kKeysymLowerA && keysym <= kKeysymLowerZ)
        return kLetterCodes[keysym - kKeysymLowerA];
    if (keysym >= kKeysymUpperA && keysym <= kKeysymUpperZ)
        return kLetterCodes[keysym - kKeysymUpperA];
    return 0;
}

}  // namespace wm
