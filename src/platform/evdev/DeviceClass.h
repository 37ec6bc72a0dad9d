#pragma once

namespace wm::evdev {

// What an input node is, as far as the engine cares.
struct DeviceClass {
    bool keyboard = false;  // has letter keys and Ctrl
    bool pointer = false;   // has a left button
    bool Wanted() const { return keyboard || pointer; }
};

// Asks the kernel what the node open on `fd` reports (EVIOCGBIT); a node
// that answers nothing (a FIFO, a closed descriptor) is nothing.
DeviceClass ClassifyDevice(int fd);

}  // namespace wm::evdev
