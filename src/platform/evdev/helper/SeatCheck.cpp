/*
 * Answers whether a given user has the active session on any seat, through sd-login. InFrontCheck
 * caches the result of UserInFront. It asks logind again only once 250 ms of monotonic time have
 * passed since the last ask, using a clock the caller may supply.
 */
#include "platform/evdev/helper/SeatCheck.h"

#include <systemd/sd-daemon.h>
#include <systemd/sd-login.h>

#include <cstdlib>
#include <ctime>

namespace wm::helper {

namespace {

constexpr std::int64_t kAskEveryMs = 250;

std::int64_t monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

class SdLoginSeats : public LoginSeats {
public:
    // logind counts as running only on a systemd boot where listing the seats succeeds.
    bool Running() override { return sd_booted() > 0 && sd_get_seats(nullptr) >= 0; }

    std::vector<std::string> Seats() override
    {
        std::vector<std::string> names;
        char** seats = nullptr;
        const int count = sd_get_seats(&seats);
        // A negative count yields no seats; each name and the array are freed because sd-login
        // allocated them.
        for (int i = 0; i < count && seats; ++i) {
            names.emplace_back(seats[i]);
            std::free(seats[i]);
        }
        std::free(seats);
        return names;
    }

    std::optional<uid_t> ActiveUser(const std::string& seat) override
    {
        uid_t uid = 0;
        if (sd_seat_get_active(seat.c_str(), nullptr, &uid) < 0)
            return std::nullopt;
        return uid;
    }
};

}  // namespace

std::unique_ptr<LoginSeats> SystemLoginSeats()
{
    return std::make_unique<SdLoginSeats>();
}

bool UserInFront(LoginSeats& login, uid_t uid, bool withoutLogind)
{
    if (!login.Running())
        return withoutLogind;
    for (const std::string& seat : login.Seats()) {
        // A seat without an active user gives nullopt, which never equals uid.
        if (login.ActiveUser(seat) == uid)
            return true;
    }
    return false;
}

InFrontCheck::InFrontCheck(std::unique_ptr<LoginSeats> login, uid_t uid, bool withoutLogind, std::int64_t (*now)())
    : login_(std::move(login)), uid_(uid), withoutLogind_(withoutLogind), now_(now ? now : monotonicMs)
{}

bool InFrontCheck::operator()()
{
    const std::int64_t now = now_();
    // The first call always asks; e.g. after an ask at 1000 ms, a call at 1200 reuses the answer
    // and one at 1250 asks again.
    if (!askedAt_ || now - *askedAt_ >= kAskEveryMs) {
        inFront_ = UserInFront(*login_, uid_, withoutLogind_);
        askedAt_ = now;
    }
    return inFront_;
}

}  // namespace wm::helper
