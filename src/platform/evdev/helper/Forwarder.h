#pragma once

#include <vector>

namespace wm::helper {

// Reads the records of `devices` (open, non-blocking) and writes what the
// key filter lets through to `out`, until `out` is closed by its reader or
// every device has ended. Returns 0 then, 1 when writing fails otherwise.
int RunForwarder(const std::vector<int>& devices, int out);

}  // namespace wm::helper
