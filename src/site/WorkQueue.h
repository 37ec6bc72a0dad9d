#pragma once

#include <QThreadPool>

#include <atomic>
#include <functional>
#include <mutex>

namespace wm::site {

// A few worker threads for the site's slow work (tables built on first use,
// glosses, speech), so that the thread that serves pages keeps answering.
// At most `threads` jobs run at once and at most `waiting` more wait their
// turn; beyond that a job is refused and the caller answers "busy".
// Jobs that have not started when the queue goes are dropped; the running
// ones are waited for.
class WorkQueue {
public:
    static constexpr int kThreads = 2;
    static constexpr int kWaiting = 256;

    explicit WorkQueue(int threads = kThreads, int waiting = kWaiting);
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // Runs `job` on a worker; false (and `job` is not run) when the queue is full.
    bool post(std::function<void()> job);
    // Jobs running or waiting.
    int load() const { return load_; }

    // For tests: `gate` runs on the worker before each job, so a test can
    // hold the work back until it lets it go.
    void setGate(std::function<void()> gate);

private:
    QThreadPool pool_;
    int limit_;
    std::atomic<int> load_{0};
    std::mutex gateLock_;
    std::function<void()> gate_;
};

}  // namespace wm::site
