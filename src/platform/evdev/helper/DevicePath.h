#pragma once

#include <string>

namespace wm::helper {

// Opens `requested` read-only and non-blocking when it is an event node
// directly in `folder` (/dev/input): the path must start with the folder,
// and with every link and ".." resolved it must still be the folder followed
// by "/event" and digits. With `requireInputDevice` the node must be a
// character device of the kernel's input subsystem (tests pass FIFOs).
// Returns the descriptor, or -1 with the reason in `why`.
int OpenEventDevice(const std::string& requested, const std::string& folder, bool requireInputDevice, std::string& why);

}  // namespace wm::helper
