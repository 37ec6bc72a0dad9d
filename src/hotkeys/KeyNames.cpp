#include "hotkeys/KeyNames.h"

#include <array>

namespace wm {

namespace {

struct Named {
    int code;
    const char* name;
};

// Several codes share a name on purpose (12/74 "-", 51/83 ",", 53/181 "/"),
// and F13..F15, NUMPAD_COMMA and PAUSE sit at the codes the hotkey texts have
// always used, not at their keyboard-layout codes.
constexpr Named kNames[] = {
    {1, "ESC"},
    {2, "1"},
    {3, "2"},
    {4, "3"},
    {5, "4"},
    {6, "5"},
    {7, "6"},
    {8, "7"},
    {9, "8"},
    {10, "9"},
    {11, "0"},
    {12, "-"},
    {13, "="},
    {14, "BACKSPACE"},
    {15, "TAB"},
    {16, "Q"},
    {17, "W"},
    {18, "E"},
    {19, "R"},
    {20, "T"},
    {21, "Y"},
    {22, "U"},
    {23, "I"},
    {24, "O"},
    {25, "P"},
    {26, "["},
    {27, "]"},
    {28, "ENTER"},
    {29, "LCTRL"},
    {30, "A"},
    {31, "S"},
    {32, "D"},
    {33, "F"},
    {34, "G"},
    {35, "H"},
    {36, "J"},
    {37, "K"},
    {38, "L"},
    {39, ";"},
    {40, "'"},
    {41, "`"},
    {42, "LSHIFT"},
    {43, "\\"},
    {44, "Z"},
    {45, "X"},
    {46, "C"},
    {47, "V"},
    {48, "B"},
    {49, "N"},
    {50, "M"},
    {51, ","},
    {52, "PERIOD"},
    {53, "/"},
    {54, "RSHIFT"},
    {55, "*"},
    {56, "LALT"},
    {57, "SPACE"},
    {58, "CAPSLOCK"},
    {59, "F1"},
    {60, "F2"},
    {61, "F3"},
    {62, "F4"},
    {63, "F5"},
    {64, "F6"},
    {65, "F7"},
    {66, "F8"},
    {67, "F9"},
    {68, "F10"},
    {69, "vNUMLOCK"},
    {70, "SCROLLOCK"},
    {71, "NUMPAD_7"},
    {72, "NUMPAD_8"},
    {73, "NUMPAD_9"},
    {74, "-"},
    {75, "NUMPAD_4"},
    {76, "NUMPAD_5"},
    {77, "NUMPAD_6"},
    {78, "+"},
    {79, "NUMPAD_1"},
    {80, "NUMPAD_2"},
    {81, "NUMPAD_3"},
    {82, "NUMPAD_0"},
    {83, ","},
    {84, "F14"},
    {85, "F15"},
    {86, "F13"},
    {87, "F11"},
    {88, "F12"},
    {91, "NUMPAD_COMMA"},
    {116, "PAUSE"},
    {156, "NUMPAD_ENTER"},
    {157, "RCTRL"},
    {181, "/"},
    {183, "SYSRQ"},
    {184, "RALT"},
    {199, "HOME"},
    {200, "UP"},
    {201, "PAGE_UP"},
    {203, "LEFT"},
    {205, "RIGHT"},
    {207, "END"},
    {208, "DOWN"},
    {209, "PAGE_DOWN"},
    {210, "INSERT"},
    {211, "DELETE"},
    {219, "LWIN"},
    {220, "RWIN"},
    {221, "APPS"},
};

std::array<const char*, 256> buildTable()
{
    std::array<const char*, 256> table{};
    for (const Named& n : kNames)
        table[std::size_t(n.code)] = n.name;
    return table;
}

}  // namespace

QString getKeyName(int key)
{
    static const std::array<const char*, 256> table = buildTable();
    if (key < 0 || key > 255 || !table[std::size_t(key)])
        return QString();
    return QString::fromLatin1(table[std::size_t(key)]);
}

}  // namespace wm
