#pragma once

#include <QPoint>
#include <QtGlobal>

#include <array>
#include <functional>
#include <vector>

namespace wm {

// The engine's view of the desktop's keyboard and mouse: two devices with
// buffered data and a notification when new data is buffered. The X11
// backend stands behind it in the programs; tests use a fake.
enum class InputDevice { Keyboard, Mouse };

// One buffered item: for the keyboard the key code in `offset` and 128
// (pressed) or 0 (released) in `data`; for the mouse the field offset of the
// standard mouse data format and, for a button, non-zero while pressed.
struct BufferedItem {
    quint32 offset = 0;
    quint32 data = 0;
};

// Field offsets of the standard mouse data format.
namespace MouseOffset {
constexpr quint32 X = 0;
constexpr quint32 Y = 4;
constexpr quint32 Wheel = 8;
constexpr quint32 Left = 12;
constexpr quint32 Right = 13;
constexpr quint32 Middle = 14;
}  // namespace MouseOffset

constexpr quint32 kKeyPressed = 128;
constexpr int kDeviceBufferSize = 10;

// One byte per key code; 128 means the key is down.
using KeyboardState = std::array<quint8, 256>;

class InputDevices {
public:
    using Notify = std::function<void(InputDevice)>;

    virtual ~InputDevices() = default;

    // Set-up steps in their order; each returns false when it fails and
    // leaves what is done in place. `notify` is called on the GUI thread.
    virtual bool Create() = 0;
    virtual bool OpenKeyboard(const Notify& notify) = 0;
    virtual bool OpenMouse(const Notify& notify) = 0;
    // Gives the devices up again (unacquire and release); safe to repeat.
    virtual void Close() = 0;

    // The keyboard's present state; false leaves `state` as it was.
    virtual bool ReadKeyboardState(KeyboardState& state) = 0;
    // Takes and removes the buffered items of a device; false counts as no item.
    virtual bool ReadBuffer(InputDevice device, std::vector<BufferedItem>& items) = 0;
    // The pointer position in screen pixels.
    virtual QPoint CursorPosition() = 0;
};

}  // namespace wm
