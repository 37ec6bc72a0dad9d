#include "site/WorkQueue.h"

#include <algorithm>

namespace wm::site {

WorkQueue::WorkQueue(int threads, int waiting) : limit_(std::max(1, threads) + std::max(0, waiting))
{
    pool_.setMaxThreadCount(std::max(1, threads));
    // Idle workers end after a while; the next job starts one again.
    pool_.setExpiryTimeout(30000);
}

WorkQueue::~WorkQueue()
{
    pool_.clear();
    pool_.waitForDone();
}

bool WorkQueue::post(std::function<void()> job)
{
    // A place is taken before the job is handed on, so that the bound holds
    // for callers on any thread.
    if (++load_ > limit_) {
        --load_;
        return false;
    }
    pool_.start([this, job = std::move(job)] {
        std::function<void()> gate;
        {
            std::lock_guard lock(gateLock_);
            gate = gate_;
        }
        if (gate)
            gate();
        job();
        --load_;
    });
    return true;
}

void WorkQueue::setGate(std::function<void()> gate)
{
    std::lock_guard lock(gateLock_);
    gate_ = std::move(gate);
}

}  // namespace wm::site
