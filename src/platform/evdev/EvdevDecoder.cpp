#include "platform/evdev/EvdevDecoder.h"

#include <algorithm>
#include <cstring>

namespace wm::evdev {

void EvdevDecoder::Reset()
{
    partialSize_ = 0;
    current_ = {};
    dropping_ = false;
}

void EvdevDecoder::Feed(const char* data, std::size_t size, std::vector<EvdevFrame>& frames)
{
    while (size > 0) {
        const std::size_t take = std::min(size, sizeof partial_ - partialSize_);
        std::memcpy(partial_ + partialSize_, data, take);
        partialSize_ += take;
        data += take;
        size -= take;
        if (partialSize_ < sizeof partial_)
            break;
        input_event event;
        std::memcpy(&event, partial_, sizeof event);
        partialSize_ = 0;
        record(event, frames);
    }
}

void EvdevDecoder::record(const input_event& event, std::vector<EvdevFrame>& frames)
{
    if (event.type == EV_SYN) {
        if (event.code == SYN_DROPPED) {
            // The kernel's buffer overflowed: everything up to the next
            // report is incomplete.
            dropping_ = true;
            current_ = {};
        } else if (event.code == SYN_REPORT) {
            if (dropping_) {
                dropping_ = false;
                current_ = {};
                current_.resync = true;
            }
            if (!current_.changes.empty() || current_.resync)
                frames.push_back(std::move(current_));
            current_ = {};
        }
        return;
    }
    if (dropping_)
        return;
    if (event.type == EV_KEY && (event.value == 0 || event.value == 1))
        current_.changes.push_back({EvdevChange::Kind::Key, event.code, event.value});
    else if (event.type == EV_REL && event.code == REL_WHEEL && event.value != 0)
        current_.changes.push_back({EvdevChange::Kind::Wheel, event.code, event.value});
}

}  // namespace wm::evdev
