/*
 * Classifies an evdev node by asking the kernel for its event-type bitmap and then its key bitmap.
 * Letter keys together with left Ctrl make a keyboard, and a left button makes a pointer.
 */
#include "platform/evdev/DeviceClass.h"

#include <linux/input.h>
#include <sys/ioctl.h>

#include <array>
#include <climits>

namespace wm::evdev {

namespace {

constexpr std::size_t kLongBits = sizeof(unsigned long) * CHAR_BIT;

// Rounds up to whole words: with 64-bit longs, 70 bits need 2 words.
template <std::size_t Bits>
using BitSet = std::array<unsigned long, (Bits + kLongBits - 1) / kLongBits>;

template <std::size_t Bits>
bool has(const BitSet<Bits>& bits, unsigned int bit)
{
    // A bit number at or past Bits reads as absent rather than indexing past the array.
    return bit < Bits && ((bits[bit / kLongBits] >> (bit % kLongBits)) & 1UL);
}

}  // namespace

DeviceClass ClassifyDevice(int fd)
{
    DeviceClass result;
    BitSet<EV_CNT> types{};
    // Nodes without key events skip the second query, and any failed ioctl leaves both flags
    // false.
    if (ioctl(fd, EVIOCGBIT(0, sizeof types), types.data()) < 0 || !has<EV_CNT>(types, EV_KEY))
        return result;
    BitSet<KEY_CNT> keys{};
    if (ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys.data()) < 0)
        return result;
    // A keyboard needs all four keys A, C, Z and left Ctrl; a pointer needs only BTN_LEFT.
    result.keyboard = has<KEY_CNT>(keys, KEY_A) && has<KEY_CNT>(keys, KEY_C) && has<KEY_CNT>(keys, KEY_Z) &&
                      has<KEY_CNT>(keys, KEY_LEFTCTRL);
    result.pointer = has<KEY_CNT>(keys, BTN_LEFT);
    return result;
}

}  // namespace wm::evdev
