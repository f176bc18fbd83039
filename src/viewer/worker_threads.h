#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace velmora {

// Runs the tasks of one command on threads of its own. No thread outlives Run: it returns once
// every thread has ended. The tasks touch no control and no platform service; the calling
// thread only waits, and may report progress meanwhile.
class WorkerThreads {
public:
    // At most `threads` threads (at least one) take the tasks in order of their index.
    explicit WorkerThreads(unsigned threads) : threads_(threads == 0 ? 1 : threads) {}

    // Runs `task(i)` for every i in [0, count). With one thread or one task, runs them on the
    // calling thread, calling `whileWaiting` between two tasks. Otherwise the calling thread
    // calls `whileWaiting` about every 50 ms until the tasks are done; a failure that it throws
    // stops the tasks early and is thrown again here once every thread has ended. The first
    // failure that a task throws is thrown again here as it was,
    // once every thread has ended; after it the tasks not yet begun are skipped, and Stopped
    // tells the running ones to end early (they end without a failure of their own).
    void Run(std::size_t count, const std::function<void(std::size_t)>& task,
             const std::function<void()>& whileWaiting = {});

    // Whether a task has failed: the others may end early.
    bool Stopped() const { return stopped_.load(std::memory_order_relaxed); }

private:
    unsigned threads_;
    std::atomic<bool> stopped_ = false;
};

}  // namespace velmora
