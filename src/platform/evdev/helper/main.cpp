// wordmere-input-helper: reads the keyboards and mice for Wordmere when the
// user may not read /dev/input. A packager (or the user, with one command)
// installs it setgid "input"; Wordmere starts it with the event nodes as
// arguments and reads its standard output, a socket.
//
// It opens only /dev/input/event* nodes, gives the group up before reading
// anything, and passes on only what the hotkeys need (see KeyFilter.h): the
// modifiers, Esc, letters typed with Ctrl held, that some other key was
// pressed, and the mouse buttons and wheel; and only while the user who
// started it has the active session of a seat, as systemd-logind tells.
#include "platform/evdev/helper/DevicePath.h"
#include "platform/evdev/helper/Forwarder.h"
#include "platform/evdev/helper/SeatCheck.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kFolder = "/dev/input";

// Back to the user's own ids for good; false if that cannot be made sure.
bool dropPrivileges()
{
    const gid_t gid = getgid();
    const uid_t uid = getuid();
    if (setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0)
        return false;
    gid_t r = 0, e = 0, s = 0;
    uid_t ur = 0, ue = 0, us = 0;
    if (getresgid(&r, &e, &s) != 0 || r != gid || e != gid || s != gid)
        return false;
    if (getresuid(&ur, &ue, &us) != 0 || ur != uid || ue != uid || us != uid)
        return false;
    // No other process of the user may attach and take the open nodes.
    return prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(argc < 2 ? stderr : stdout,
                     "Usage: wordmere-input-helper /dev/input/eventN...\n"
                     "\n"
                     "Started by Wordmere: writes the hotkeys' keys and the mouse buttons of the\n"
                     "given event nodes to its standard output.\n");
        return argc < 2 ? 2 : 0;
    }
    // Installed setgid, it reads keyboards the user could not: then the keys
    // go only to the user in front, and where nobody can say who that is
    // (no logind) it does not serve at all.
    const bool elevated = getegid() != getgid() || geteuid() != getuid();
    auto login = wm::helper::SystemLoginSeats();
    if (elevated && !login->Running()) {
        std::fprintf(stderr, "wordmere-input-helper: systemd-logind is not running, so whose session is in front "
                             "cannot be told; not reading the keyboards\n");
        return 1;
    }
    std::vector<int> devices;
    for (int i = 1; i < argc; ++i) {
        std::string why;
        const int fd = wm::helper::OpenEventDevice(argv[i], kFolder, true, why);
        if (fd < 0)
            std::fprintf(stderr, "wordmere-input-helper: %s: %s\n", argv[i], why.c_str());
        else
            devices.push_back(fd);
    }
    if (!dropPrivileges()) {
        std::fprintf(stderr, "wordmere-input-helper: cannot give up the group\n");
        return 1;
    }
    if (devices.empty())
        return 1;
    std::signal(SIGPIPE, SIG_IGN);
    wm::helper::InFrontCheck inFront(std::move(login), getuid(), !elevated);
    return wm::helper::RunForwarder(devices, STDOUT_FILENO, [&] { return inFront(); });
}
