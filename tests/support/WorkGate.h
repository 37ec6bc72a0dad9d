#pragma once

// Holds a site's workers in tests: see WorkQueue's gate.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace wmtest {

// Holds the workers at the start of each job until opened. A job that waits
// longer than a test can take gives up waiting, so that a server that does
// the work on its own thread fails the test instead of hanging it.
class Gate {
public:
    void pass()
    {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
        --waiting_;
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    int waiting()
    {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int waiting_ = 0;
};

}  // namespace wmtest
