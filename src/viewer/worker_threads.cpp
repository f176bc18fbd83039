/*
 * Worker threads and the caller share Run's locals by reference: an atomic index hands out tasks,
 * while a mutex guards the running count and the first exception. Each worker claims indices until
 * they run out or a stop is flagged, then signs off under the mutex. Meanwhile the caller
 * alternates timed waits with the progress callback, and joins the pool before those locals go
 * away.
 */
#include "viewer/worker_threads.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora {
namespace {

constexpr auto kWaitingInterval = std::chrono::milliseconds(50);

}  // namespace

void WorkerThreads::Run(std::size_t count, const std::function<void(std::size_t)>& task,
                        const std::function<void()>& whileWaiting) {
    stopped_ = false;
    // Eight threads and three tasks give three workers; a count of zero takes the serial branch
    // and runs nothing.
    const auto threads = static_cast<std::size_t>(std::min<std::size_t>(threads_, count));
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0 && whileWaiting) whileWaiting();
            task(i);
        }
        return;
    }
    std::atomic<std::size_t> next = 0;
    std::exception_ptr failure;
    std::size_t running = 0;
    std::mutex mutex;
    std::condition_variable ended;
    const auto work = [&] {
        std::exception_ptr thrown;
        try {
            // The stop check comes first, so a stopped worker claims no further index.
            for (std::size_t i; !Stopped() && (i = next++) < count;) task(i);
        } catch (...) {
            thrown = std::current_exception();
            stopped_ = true;
        }
        const std::lock_guard lock(mutex);
        // The first worker to get the mutex wins, not the lowest task index.
        if (thrown && !failure) failure = thrown;
        --running;
        ended.notify_one();
    };
    std::vector<std::thread> pool;
    pool.reserve(threads);
    const auto joinAll = [&] {
        for (std::thread& thread : pool) thread.join();
    };
    try {
        for (std::size_t t = 0; t < threads; ++t) {
            {
                const std::lock_guard lock(mutex);
                // Counted before the thread exists, since a quick worker could otherwise decrement
                // zero and wrap around.
                ++running;
            }
            try {
                pool.emplace_back(work);
            } catch (...) {
                const std::lock_guard lock(mutex);
                --running;
                throw;
            }
        }
    } catch (...) {
        // A thread could not be started: the running ones stop early and are waited for.
        stopped_ = true;
        joinAll();
        throw;
    }
    for (std::unique_lock lock(mutex); running > 0;) {
        if (ended.wait_for(lock, kWaitingInterval, [&] { return running == 0; })) break;
        // Released during the callback so that finishing workers can sign off.
        lock.unlock();
        try {
            if (whileWaiting) whileWaiting();
        } catch (...) {
            // The caller gives the command up (the program is ending): the tasks stop early
            // and are waited for before the failure goes on.
            stopped_ = true;
            joinAll();
            throw;
        }
        lock.lock();
    }
    joinAll();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace velmora
