#pragma once

#include <array>

typedef struct _XDisplay Display;
union _XEvent;
struct _XkbDesc;

namespace wm::x11 {

// Letter keys are named after the letter they type in the active layout;
// every other key after its place on the keyboard. So on a Turkish-F or a
// Dvorak keyboard the key that types c is "C", wherever it sits.

// The code the engine gives X key `xKeycode` when its first level in the
// active group types `keysym`: the letter's key for a letter, else the key's
// own place (wm::DirectInputKeyCode, platform/keycodes).
int LayoutKeyCode(unsigned int xKeycode, unsigned long keysym);

// The group whose symbols a key with `numGroups` groups shows while the
// keyboard is in `group`, by the key's rule for groups it lacks (its XKB
// group info); -1 for a key without symbols.
int KeyGroupIndex(int group, int numGroups, unsigned int groupInfo);

// The desktop keyboard's layout as the X server has it: its keymap and the
// group in effect, kept up to date from the server's notifications on the
// connection given to Open (layout switches, `setxkbmap` and other keymap
// reloads). Without XKB every key keeps its place.
class KeyboardLayout {
public:
    KeyboardLayout();
    ~KeyboardLayout();
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;

    // Asks for the notifications and reads the keymap; false without XKB.
    bool Open(Display* display);
    void Close();

    // Takes in an XKB notification read from the connection; false for any
    // other event.
    bool HandleEvent(const _XEvent& event);

    // The engine's code for an X key code now, 0 for a key without one.
    int Code(unsigned int xKeycode) const { return xKeycode < codes_.size() ? codes_[xKeycode] : 0; }
    int Group() const { return group_; }

private:
    void readKeymap();
    void rebuild();

    Display* display_ = nullptr;
    int eventBase_ = -1;
    _XkbDesc* keymap_ = nullptr;
    int group_ = 0;
    std::array<int, 256> codes_{};
};

}  // namespace wm::x11
