#pragma once

#include "hotkeys/InputDevices.h"

#include <QString>
#include <QStringList>

namespace wmtest {

// What a notification gives when read as the engine reads it, one line each:
//   "key 46 down [29 46]"  (engine key code, then the keys down after it)
//   "mouse 12 128"         (mouse offset and data)
inline QString ReadNotification(wm::InputDevices& devices, wm::InputDevice device)
{
    std::vector<wm::BufferedItem> items;
    if (device == wm::InputDevice::Keyboard) {
        wm::KeyboardState state{};
        devices.ReadKeyboardState(state);
        devices.ReadBuffer(device, items);
        if (items.empty())
            return QStringLiteral("key nothing");
        QStringList down;
        for (int code = 0; code < 256; ++code)
            if (state[std::size_t(code)] == wm::kKeyPressed)
                down << QString::number(code);
        return QStringLiteral("key %1 %2 [%3]")
            .arg(items.front().offset)
            .arg(items.front().data == wm::kKeyPressed ? "down" : "up")
            .arg(down.join(u' '));
    }
    devices.ReadBuffer(device, items);
    if (items.empty())
        return QStringLiteral("mouse nothing");
    return QStringLiteral("mouse %1 %2").arg(items.front().offset).arg(qint32(items.front().data));
}

}  // namespace wmtest
