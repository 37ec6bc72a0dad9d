/*
 * Implements the filter. Take buffers a device's key and wheel records until SYN_REPORT, then runs
 * the keys through key(). key() classifies each press, remembers it per device, and counts holders
 * per wire code across all devices. flush emits the frame's output ended by SYN_REPORT. releaseAll
 * and Gone turn every held key into a release after SYN_DROPPED or when a device ends.
 */
#include "platform/evdev/helper/KeyFilter.h"

namespace wm::helper {

namespace {

bool isCtrl(std::uint16_t code)
{
    return code == KEY_LEFTCTRL || code == KEY_RIGHTCTRL;
}

// The keys where layouts put letters: the three letter rows with their
// punctuation keys, the key left of 1, and the extra key of ISO keyboards.
bool isLetterBlock(std::uint16_t code)
{
    return (code >= KEY_Q && code <= KEY_RIGHTBRACE) || (code >= KEY_A && code <= KEY_GRAVE) ||
           (code >= KEY_BACKSLASH && code <= KEY_SLASH) || code == KEY_102ND;
}

input_event record(std::uint16_t type, std::uint16_t code, std::int32_t value)
{
    input_event event{};
    event.type = type;
    event.code = code;
    event.value = value;
    return event;
}

}  // namespace

KeyFilter::Pass KeyFilter::Classify(std::uint16_t code, bool ctrlDown)
{
    switch (code) {
    case KEY_LEFTCTRL:
    case KEY_RIGHTCTRL:
    case KEY_LEFTSHIFT:
    case KEY_RIGHTSHIFT:
    case KEY_LEFTALT:
    case KEY_ESC:
    case BTN_LEFT:
    case BTN_RIGHT:
    case BTN_MIDDLE:
    case BTN_SIDE:
        return Pass::AsIs;
    default:
        break;
    }
    // Codes from BTN_MISC up are buttons and other non-keys; those not listed above leave nothing.
    if (code >= BTN_MISC)
        return Pass::Drop;
    if (ctrlDown && isLetterBlock(code))
        return Pass::AsIs;
    // KEY_RESERVED is no key and is dropped; every other key goes out hidden.
    return code == KEY_RESERVED ? Pass::Drop : Pass::Hidden;
}

void KeyFilter::key(Device& device, std::uint16_t code, bool pressed)
{
    const auto it = device.down.find(code);
    Pass pass;
    if (pressed) {
        // A press of a key this device already holds is ignored, so each key counts once per
        // device.
        if (it != device.down.end())
            return;
        pass = Classify(code, ctrlDown_ > 0);
        if (pass == Pass::Drop)
            return;
        // The class is stored at press time so the release leaves the same way even if Ctrl
        // changed since, e.g. C pressed with Ctrl held, Ctrl released, then C released still sends
        // C up.
        device.down[code] = pass;
        if (isCtrl(code))
            ++ctrlDown_;
    } else {
        if (it == device.down.end())
            return;
        pass = it->second;
        device.down.erase(it);
        if (isCtrl(code))
            --ctrlDown_;
    }
    // Hidden keys share KEY_UNKNOWN, and holders_ counts presses per wire code, so the down goes
    // out on the first press and the up on the last release, e.g. hidden A and B held together
    // give one down and one up.
    const std::uint16_t wire = pass == Pass::AsIs ? code : std::uint16_t(KEY_UNKNOWN);
    int& holders = holders_[wire];
    if (pressed ? holders++ == 0 : --holders == 0)
        device.frame.push_back(record(EV_KEY, wire, pressed ? 1 : 0));
}

void KeyFilter::releaseAll(Device& device)
{
    while (!device.down.empty())
        key(device, device.down.begin()->first, false);
}

void KeyFilter::flush(Device& device, std::vector<input_event>& out)
{
    if (device.frame.empty())
        return;
    out.insert(out.end(), device.frame.begin(), device.frame.end());
    out.push_back(record(EV_SYN, SYN_REPORT, 0));
    device.frame.clear();
}

void KeyFilter::Take(std::size_t index, const input_event& event, std::vector<input_event>& out)
{
    Device& device = devices_[index];
    if (event.type == EV_SYN) {
        // After an overflow the partial frame is lost, and records are ignored until the next
        // SYN_REPORT; that report releases all held keys, since their releases may have been among
        // the lost records.
        if (event.code == SYN_DROPPED) {
            device.dropping = true;
            device.pending.clear();
        } else if (event.code == SYN_REPORT) {
            // A frame counts only once complete.
            if (device.dropping) {
                device.dropping = false;
                releaseAll(device);
            }
            for (const input_event& record : device.pending) {
                if (record.type == EV_KEY)
                    key(device, record.code, record.value == 1);
                else
                    device.frame.push_back(record);
            }
            device.pending.clear();
            flush(device, out);
        }
        return;
    }
    if (device.dropping)
        return;
    // Autorepeat (value 2), zero wheel steps and everything else are never queued.
    if (event.type == EV_KEY && (event.value == 0 || event.value == 1))
        device.pending.push_back(record(EV_KEY, event.code, event.value));
    else if (event.type == EV_REL && event.code == REL_WHEEL && event.value != 0)
        device.pending.push_back(record(EV_REL, REL_WHEEL, event.value));
}

void KeyFilter::Gone(std::size_t index, std::vector<input_event>& out)
{
    const auto it = devices_.find(index);
    if (it == devices_.end())
        return;
    // Pending records of an unfinished frame are discarded, not applied.
    it->second.pending.clear();
    releaseAll(it->second);
    flush(it->second, out);
    devices_.erase(it);
}

}  // namespace wm::helper
