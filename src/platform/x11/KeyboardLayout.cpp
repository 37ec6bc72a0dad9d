#include "platform/x11/KeyboardLayout.h"

#include "platform/keycodes/DirectInputKeyCodes.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace wm::x11 {

int LayoutKeyCode(unsigned int xKeycode, unsigned long keysym)
{
    if (const int letter = LetterKeyCode(keysym))
        return letter;
    return DirectInputKeyCode(xKeycode);
}

int KeyGroupIndex(int group, int numGroups, unsigned int groupInfo)
{
    if (numGroups <= 0)
        return -1;
    if (group >= 0 && group < numGroups)
        return group;
    switch (XkbOutOfRangeGroupAction(groupInfo)) {
    case XkbClampIntoRange:
        return group < 0 ? 0 : numGroups - 1;
    case XkbRedirectIntoRange: {
        const int target = XkbOutOfRangeGroupNumber(groupInfo);
        return target < numGroups ? target : 0;
    }
    default:  // wrap
        return ((group % numGroups) + numGroups) % numGroups;
    }
}

KeyboardLayout::KeyboardLayout()
{
    rebuild();
}

KeyboardLayout::~KeyboardLayout()
{
    Close();
}

bool KeyboardLayout::Open(Display* display)
{
    Close();
    display_ = display;
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!display_ || !XkbQueryExtension(display_, &opcode, &eventBase_, &error, &major, &minor)) {
        eventBase_ = -1;
        rebuild();
        return false;
    }
    // A new keymap (setxkbmap, another keyboard taking over) comes as a new
    // keyboard and a map notification; a layout switch as a group change.
    const unsigned int maps = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(display_, XkbUseCoreKbd, maps, maps);
    XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);
    XkbStateRec state{};
    if (XkbGetState(display_, XkbUseCoreKbd, &state) == Success)
        group_ = state.group;
    readKeymap();
    return true;
}

void KeyboardLayout::Close()
{
    if (keymap_)
        XkbFreeKeyboard(keymap_, 0, True);
    keymap_ = nullptr;
    display_ = nullptr;
    eventBase_ = -1;
    group_ = 0;
    rebuild();
}

bool KeyboardLayout::HandleEvent(const _XEvent& event)
{
    if (!display_ || eventBase_ < 0 || event.type != eventBase_)
        return false;
    const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
    switch (xkb.any.xkb_type) {
    case XkbStateNotify:
        if (xkb.state.group != group_) {
            group_ = xkb.state.group;
            rebuild();
        }
        break;
    case XkbNewKeyboardNotify:
    case XkbMapNotify:
        readKeymap();
        break;
    default:
        break;
    }
    return true;
}

void KeyboardLayout::readKeymap()
{
    if (keymap_)
        XkbFreeKeyboard(keymap_, 0, True);
    keymap_ = display_ ? XkbGetMap(display_, XkbKeySymsMask, XkbUseCoreKbd) : nullptr;
    rebuild();
}

void KeyboardLayout::rebuild()
{
    for (unsigned int key = 0; key < codes_.size(); ++key) {
        KeySym first = NoSymbol;
        if (keymap_ && keymap_->map && key >= keymap_->min_key_code && key <= keymap_->max_key_code) {
            const int group = KeyGroupIndex(group_, XkbKeyNumGroups(keymap_, key), XkbKeyGroupInfo(keymap_, key));
            if (group >= 0 && XkbKeyGroupsWidth(keymap_, key) > 0)
                first = XkbKeySymEntry(keymap_, key, 0, group);
        }
        codes_[key] = LayoutKeyCode(key, first);
    }
}

}  // namespace wm::x11
