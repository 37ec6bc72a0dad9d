#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wm::helper {

// What systemd-logind says of the machine's seats.
class LoginSeats {
public:
    virtual ~LoginSeats() = default;
    // Whether logind runs (and so knows the seats).
    virtual bool Running() = 0;
    virtual std::vector<std::string> Seats() = 0;
    // The user of the seat's active session; nothing when no session is in
    // front there (a greeter, a switch in progress).
    virtual std::optional<uid_t> ActiveUser(const std::string& seat) = 0;
};

// logind through libsystemd's sd-login.
std::unique_ptr<LoginSeats> SystemLoginSeats();

// Whether the keys may go to `uid`: the user of the active session of some
// seat. Without logind nobody can tell: `withoutLogind` is the answer then.
bool UserInFront(LoginSeats& login, uid_t uid, bool withoutLogind);

// UserInFront asked at most every quarter second (the forwarder asks at
// every batch of records); `now` gives monotonic milliseconds.
class InFrontCheck {
public:
    InFrontCheck(std::unique_ptr<LoginSeats> login, uid_t uid, bool withoutLogind, std::int64_t (*now)() = nullptr);
    bool operator()();

private:
    std::unique_ptr<LoginSeats> login_;
    uid_t uid_;
    bool withoutLogind_;
    std::int64_t (*now_)();
    std::optional<std::int64_t> askedAt_;
    bool inFront_ = false;
};

}  // namespace wm::helper
