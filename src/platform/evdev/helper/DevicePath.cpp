/*
 * Opens an input event node from a path the caller gives, but only after checking that it names an
 * eventN node directly inside the folder. The path is checked twice: as text before anything is
 * touched, then again after realpath has resolved links and ".." in both the folder and the path.
 */
#include "platform/evdev/helper/DevicePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace wm::helper {

namespace {

// The character devices of the input subsystem.
constexpr unsigned int kInputMajor = 13;
// Names with more than six digits after "event" are refused.
constexpr std::size_t kMostDigits = 6;

bool resolve(const std::string& path, std::string& out)
{
    char buffer[PATH_MAX];
    if (!realpath(path.c_str(), buffer))
        return false;
    out = buffer;
    return true;
}

bool isEventName(const std::string& name)
{
    const std::string prefix = "event";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > kMostDigits)
        return false;
    for (const char c : digits)
        if (c < '0' || c > '9')
            return false;
    return true;
}

}  // namespace

int OpenEventDevice(const std::string& requested, const std::string& folder, bool requireInputDevice, std::string& why)
{
    // Nothing outside the folder is even looked at.
    if (requested.compare(0, folder.size() + 1, folder + "/") != 0) {
        why = "not in " + folder;
        return -1;
    }
    std::string base, resolved;
    if (!resolve(folder, base) || !resolve(requested, resolved)) {
        why = "no such node";
        return -1;
    }
    // After resolving, what follows the folder must be a single name such as event12; a nested
    // path like sub/event1 fails isEventName because the slash is no digit.
    if (resolved.compare(0, base.size() + 1, base + "/") != 0 || !isEventName(resolved.substr(base.size() + 1))) {
        why = "not an event node of " + folder;
        return -1;
    }
    // O_NOFOLLOW refuses the node if its last component has become a symbolic link since it was
    // resolved.
    const int fd = ::open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0) {
        why = "cannot be opened";
        return -1;
    }
    struct stat info {};
    // Checked on the open descriptor rather than the path: an input device must be a character
    // device with major 13, otherwise a character device or FIFO is accepted.
    const bool ok =
        fstat(fd, &info) == 0 && (requireInputDevice ? S_ISCHR(info.st_mode) && major(info.st_rdev) == kInputMajor
                                                     : S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode));
    if (!ok) {
        ::close(fd);
        why = "not an input device";
        return -1;
    }
    return fd;
}

}  // namespace wm::helper
