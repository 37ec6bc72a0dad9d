#pragma once

#include <linux/input.h>

#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace wm::evdev {

// One change a device reports: a key or button going down (1) or up (0), or
// wheel steps (positive away from the user).
struct EvdevChange {
    enum class Kind { Key, Wheel };
    Kind kind = Kind::Key;
    quint16 code = 0;
    qint32 value = 0;
};

// The changes of one device between two SYN_REPORT records. `resync` marks
// the frame that ends a SYN_DROPPED gap: what the device reported before is
// stale, so its keys count as released (or as the device says they are now).
struct EvdevFrame {
    std::vector<EvdevChange> changes;
    bool resync = false;
};

// Turns the bytes read from an evdev node (or anything carrying the same
// `struct input_event` records: a pipe, the input helper's socket) into
// frames. Reads may end in the middle of a record; the rest is kept for the
// next one. Key repeats (value 2) are no changes, nor are movement,
// scan-code and LED records.
class EvdevDecoder {
public:
    void Feed(const char* data, std::size_t size, std::vector<EvdevFrame>& frames);
    // Forgets a partial record and frame (the node was opened anew).
    void Reset();

private:
    void record(const input_event& event, std::vector<EvdevFrame>& frames);

    char partial_[sizeof(input_event)] = {};
    std::size_t partialSize_ = 0;
    EvdevFrame current_;
    bool dropping_ = false;
};

}  // namespace wm::evdev
