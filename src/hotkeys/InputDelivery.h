#pragma once

#include "hotkeys/InputDevices.h"

#include <deque>
#include <optional>
#include <utility>

namespace wm {

// How a backend hands its items to the engine: one at a time, in order, each
// announced to its device's notify; while announced it is the one item a
// read of its device gives, with the keys down right after it. An item the
// notice does not read is dropped, as a disabled engine drops it. Items
// added during a notice wait for the running delivery to reach them.
class InputDelivery {
public:
    struct Item {
        InputDevice device;
        BufferedItem item;
        KeyboardState state{};  // keyboard items: the keys down right after the item
    };

    void SetNotify(InputDevice device, InputDevices::Notify notify)
    {
        (device == InputDevice::Keyboard ? keyboardNotify_ : mouseNotify_) = std::move(notify);
    }

    // Queues `items` and announces them, unless a delivery is already running.
    template <class Items>
    void Deliver(const Items& items)
    {
        for (const auto& item : items)
            queue_.push_back({item.device, item.item, item.state});
        if (delivering_)
            return;  // the running delivery takes the new items in turn
        delivering_ = true;
        while (!queue_.empty()) {
            current_ = queue_.front();
            queue_.pop_front();
            // A copy: the notice may close the backend, which forgets the notifies.
            const InputDevices::Notify notify = current_->device == InputDevice::Keyboard ? keyboardNotify_ : mouseNotify_;
            if (notify)
                notify(current_->device);
            current_.reset();
        }
        delivering_ = false;
    }

    // The keys down after the keyboard item being announced, or null.
    const KeyboardState* AnnouncedKeys() const
    {
        return current_ && current_->device == InputDevice::Keyboard ? &current_->state : nullptr;
    }

    // The device's buffer: the item being announced, taken once.
    void Read(InputDevice device, std::vector<BufferedItem>& items)
    {
        items.clear();
        if (current_ && current_->device == device) {
            items.push_back(current_->item);
            current_.reset();
        }
    }

    // Drops the waiting items and the notifies.
    void Clear()
    {
        queue_.clear();
        current_.reset();
        keyboardNotify_ = {};
        mouseNotify_ = {};
    }

private:
    InputDevices::Notify keyboardNotify_;
    InputDevices::Notify mouseNotify_;
    std::deque<Item> queue_;
    std::optional<Item> current_;
    bool delivering_ = false;
};

}  // namespace wm
