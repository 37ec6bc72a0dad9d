#pragma once

#include <functional>
#include <vector>

namespace wm::helper {

// Reads the records of `devices` (open, non-blocking) and writes what the
// key filter lets through to `out`, until `out` is closed by its reader or
// every device has ended. Returns 0 then, 1 when writing fails otherwise.
// While `inFront` (asked at each batch of records) says no, what the devices
// give is read and dropped, and keys held when it turned are released.
int RunForwarder(const std::vector<int>& devices, int out, const std::function<bool()>& inFront = {});

}  // namespace wm::helper
