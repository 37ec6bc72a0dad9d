#pragma once

#include "platform/evdev/EvdevKeymapSource.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <memory>

namespace wmtest {

// A keyboard device's keymap text as an X server gives it (libxkbcommon's
// text format), made from layout names.
inline QByteArray KeymapText(const char* layout, const char* variant = "", const char* options = "")
{
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    const xkb_rule_names names{"evdev", "pc105", layout, variant, options};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    QByteArray text;
    if (char* string = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr) {
        text = string;
        std::free(string);
    }
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return text;
}

// What the test says the X server has: a device keymap or why not, rules
// names or why not; Change() announces a new keymap as the server would.
struct FakeKeymapState {
    QByteArray device;
    QString deviceWhy = QStringLiteral("no X server");
    std::optional<wm::evdev::Rmlvo> rulesNames;
    QString rulesWhy = QStringLiteral("none announced here");
    std::function<void()> changed;
    int followed = 0;

    void Change()
    {
        if (changed)
            changed();
    }
};

class FakeKeymapSource : public wm::evdev::KeymapSource {
public:
    explicit FakeKeymapSource(std::shared_ptr<FakeKeymapState> state) : state_(std::move(state)) {}
    ~FakeKeymapSource() override { state_->changed = nullptr; }

    QByteArray DeviceKeymap(QString& why) override
    {
        if (state_->device.isEmpty())
            why = state_->deviceWhy;
        return state_->device;
    }
    std::optional<wm::evdev::Rmlvo> RulesNames(QString& why) override
    {
        if (!state_->rulesNames)
            why = state_->rulesWhy;
        return state_->rulesNames;
    }
    bool Follow(std::function<void()> changed) override
    {
        state_->changed = std::move(changed);
        ++state_->followed;
        return true;
    }

private:
    std::shared_ptr<FakeKeymapState> state_;
};

}  // namespace wmtest
