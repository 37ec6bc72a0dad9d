#pragma once

#include <linux/input.h>

#include <cstring>
#include <string>

namespace wmtest {

// `struct input_event` records as bytes, as an evdev node delivers them.
inline std::string Record(unsigned short type, unsigned short code, int value)
{
    input_event event{};
    event.type = type;
    event.code = code;
    event.value = value;
    return std::string(reinterpret_cast<const char*>(&event), sizeof event);
}

inline std::string Key(unsigned short code, int value)
{
    return Record(EV_KEY, code, value);
}

inline std::string Report()
{
    return Record(EV_SYN, SYN_REPORT, 0);
}

inline std::string Dropped()
{
    return Record(EV_SYN, SYN_DROPPED, 0);
}

// A key or button going down or up in a frame of its own.
inline std::string Frame(unsigned short code, int value)
{
    return Key(code, value) + Report();
}

}  // namespace wmtest
