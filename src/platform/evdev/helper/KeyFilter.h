#pragma once

#include <linux/input.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace wm::helper {

// What the input helper lets through, from all devices together as one:
// - the modifiers (both Ctrl, both Shift, left Alt) and Esc;
// - the keys of the letter block (where a layout may put a letter) only when
//   pressed while a Ctrl key is down, that is as a shortcut, never as typing;
// - every other key as KEY_UNKNOWN: that some key went down or up, not which
//   (the hotkeys need to know that another key came between);
// - the left, right, middle and back mouse buttons and the wheel.
// Nothing else: no pointer movement, no time stamps. A key held on two
// devices goes down and up once. Records leave in whole frames, each ended by
// SYN_REPORT; after a device's SYN_DROPPED gap or its end, the keys it held
// are released.
class KeyFilter {
public:
    void Take(std::size_t device, const input_event& event, std::vector<input_event>& out);
    void Gone(std::size_t device, std::vector<input_event>& out);

    // How a pressed key leaves: its own code, hidden, or not at all.
    enum class Pass : std::uint8_t { Drop, AsIs, Hidden };
    static Pass Classify(std::uint16_t code, bool ctrlDown);

private:
    struct Device {
        std::vector<input_event> pending;  // the records of the frame that is not complete yet
        std::vector<input_event> frame;    // what leaves of it
        bool dropping = false;
        std::map<std::uint16_t, Pass> down;
    };

    void key(Device& device, std::uint16_t code, bool pressed);
    void releaseAll(Device& device);
    void flush(Device& device, std::vector<input_event>& out);

    std::map<std::size_t, Device> devices_;
    std::map<std::uint16_t, int> holders_;
    int ctrlDown_ = 0;
};

}  // namespace wm::helper
