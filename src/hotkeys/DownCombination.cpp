/*
 * Turns the keyboard state into the growing key texts raised on a key press. Each text is the
 * previous one with the next pressed key added.
 */
#include "hotkeys/DownCombination.h"

#include "hotkeys/KeyNames.h"

namespace wm {

bool IsModifierKey(int code)
{
    return code == 29 || code == 42 || code == 54 || code == 56 || code == 157;
}

QStringList DownCombinations(const KeyboardState& state)
{
    QStringList texts;
    QString combination;
    bool first = true;
    for (int code = 0; code < 256; ++code) {
        if (state[std::size_t(code)] != kKeyPressed)
            continue;
        const QString name = getKeyName(code);
        // With a modifier M and another key K down, this gives "M" then "M+K", or "K" then "M+K"
        // when K's code is lower.
        if (first)
            combination = name;
        else if (IsModifierKey(code))
            combination = name + u'+' + combination;
        else
            combination = combination + u'+' + name;
        first = false;
        texts.append(combination);
    }
    return texts;
}

}  // namespace wm
