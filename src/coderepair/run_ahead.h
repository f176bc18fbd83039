#pragma once

#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstddef>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "viewer/document_text.h"

// Worker threads that run a pass's iterations ahead of the window, stretch by stretch, while
// the calling thread accounts for the iterations in the order of the text: it pumps where the
// pass would have pumped, and only it touches the window.
//
// Each stretch starts where the stretch before it is expected to end (a position where an
// iteration must start, such as the byte after a line break, and the pass's mode there) and
// takes the iterations that start before the next stretch. A worker converts it on its own;
// the calling thread then settles it (moves its result into place) once every one of its
// iterations has been accounted for. Two things end the running ahead early, and the pass
// then goes on one iteration after another from where the window's account stands:
//  - a dispatched message changed the bound the pass works to (another repair ran to its end
//    inside the pump, or a navigation asked for the stop): the stretch under way is replayed up
//    to that iteration from its real start;
//  - a stretch ended elsewhere than where the next one was expected to start (a text that
//    breaks the usual form), so the next one's work is dropped.
// The result is therefore byte for byte, and pump for pump, what the one-by-one pass gives.
namespace velmora::coderepair {

// An index into the text a pass reads or writes, whose bytes are not the document's: a plain
// number, not a position in the viewer's text. L, a length, is compared with such indexes.
using CopyIndex = std::int64_t;

// How many bytes a worker converts at a time, and from what text length on it is worth it.
struct AheadSizes {
    CopyIndex stretch = CopyIndex{4} << 20;
    CopyIndex smallestText = CopyIndex{16} << 20;
};

// A pass's part in running ahead, for states of type State (the positions, and a mode):
//   std::pair<State, long> Run(std::size_t k, const State& start, CopyIndex until)
//       on a worker: the iterations from `start` that start before `until` and stay within the
//       stretch, written where only this stretch writes; the state after them and their count;
//   State Settle(std::size_t k, const State& expected, const State& real, const State& end)
//       moves stretch k's result from where Run wrote it (from `expected`) to where the
//       text has got to (`real`), and returns the state after it;
//   State Replay(const State& real, long iterations)
//       that many iterations one by one from `real`, written in place;
//   static bool Resumes(const State& real, const State& expected)
//       whether a stretch may start at `expected` when the one before it ended at `real`.
template <class Policy>
concept AheadPolicy = requires(Policy& policy, const typename Policy::State& state, std::size_t k, CopyIndex at,
                               long n) {
    { policy.Run(k, state, at) } -> std::same_as<std::pair<typename Policy::State, long>>;
    { policy.Settle(k, state, state, state) } -> std::same_as<typename Policy::State>;
    { policy.Replay(state, n) } -> std::same_as<typename Policy::State>;
    { Policy::Resumes(state, state) } -> std::same_as<bool>;
};

// The stretch starts for a text of `size` bytes: the first is `first`; each further one is made
// by `startAfter(at)` from about `sizes.stretch` bytes on (the start found at or after `at`, or
// none), up to `end`. Fewer than two means that running ahead is not worth it.
template <class State, class StartAfter>
std::vector<State> AheadStarts(State first, CopyIndex size, CopyIndex end, const AheadSizes& sizes,
                               StartAfter startAfter) {
    std::vector<State> starts;
    if (size < sizes.smallestText || sizes.stretch <= 0) return starts;
    starts.push_back(first);
    // The first stretch is short: the window's first pump waits for it.
    for (CopyIndex at = std::max<CopyIndex>(1, sizes.stretch / 8); at < end; at += sizes.stretch) {
        const std::optional<State> next = startAfter(at);
        if (!next || next->read() >= end) break;
        if (next->read() <= starts.back().read()) continue;
        starts.push_back(*next);
        at = std::max(at, next->read());
    }
    return starts;
}

namespace detail {

// How many stretches per worker may wait for the window to account for them.
constexpr std::size_t kStretchesAhead = 2;

template <class State>
struct StretchOutcome {
    State end{};
    long iterations = 0;
    std::atomic<bool> done = false;
};

// The worker threads of one pass: none outlives it.
class AheadWorkers {
public:
    AheadWorkers() = default;
    AheadWorkers(const AheadWorkers&) = delete;
    AheadWorkers& operator=(const AheadWorkers&) = delete;
    ~AheadWorkers() { StopAndJoin(); }

    // Starts up to `count` threads running `work`; false when the system gave none.
    template <class Work>
    bool Start(unsigned count, Work work) {
        try {
            for (unsigned i = 0; i < count; ++i) threads_.emplace_back(work);
        } catch (const std::system_error&) {
        }
        return !threads_.empty();
    }
    bool Stopping() const { return stop_.load(std::memory_order_relaxed); }
    void StopAndJoin() {
        stop_ = true;
        for (std::thread& thread : threads_) thread.join();
        threads_.clear();
    }

private:
    std::vector<std::thread> threads_;
    std::atomic<bool> stop_ = false;
};

}  // namespace detail

// Runs the stretches that begin at `starts` (the first at the pass's real start; iterations of
// the last one start before `end`, all of them well within the bound the gate holds now) and
// returns the state at which the pass goes on one iteration after another.
template <class Gate, AheadPolicy Policy>
typename Policy::State RunAhead(Gate& gate, const std::vector<typename Policy::State>& starts, CopyIndex end,
                                Policy& policy) {
    using State = typename Policy::State;
    const std::size_t count = starts.size();
    std::vector<detail::StretchOutcome<State>> outcomes(count);
    std::atomic<std::size_t> next = 0;
    // The workers stay at most a few stretches ahead of the ones settled, so that results
    // waiting in buffers of their own stay a small part of the text.
    std::atomic<std::size_t> settled = 0;
    detail::AheadWorkers workers;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    const bool started = workers.Start(threads, [&] {
        for (std::size_t k = next++; k < count && !workers.Stopping(); k = next++) {
            const std::size_t ahead = detail::kStretchesAhead * threads;
            while (k >= settled.load(std::memory_order_acquire) + ahead && !workers.Stopping())
                std::this_thread::yield();
            if (workers.Stopping()) return;
            auto [state, iterations] = policy.Run(k, starts[k], k + 1 < count ? starts[k + 1].read() : end);
            outcomes[k].end = state;
            outcomes[k].iterations = iterations;
            outcomes[k].done.store(true, std::memory_order_release);
        }
    });
    State real = starts.front();
    if (!started) return real;
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0 && !Policy::Resumes(real, starts[k])) break;
        while (!outcomes[k].done.load(std::memory_order_acquire)) std::this_thread::yield();
        // The stretch's iterations, each with its pump as the one-by-one pass makes it.
        const long iterations = outcomes[k].iterations;
        long counted = 0;
        while (counted < iterations) {
            if (const long free = gate.FreeIterations(); free > 0) {
                const long taken = std::min(free, iterations - counted);
                gate.CountFree(taken);
                counted += taken;
                continue;
            }
            const CopyIndex bound = gate.Bound();
            gate.Pump();
            // The iteration after a pump runs whatever the pump changed.
            ++counted;
            if (gate.Bound() != bound) {
                workers.StopAndJoin();
                return policy.Replay(real, counted);
            }
        }
        real = policy.Settle(k, starts[k], real, outcomes[k].end);
        settled.store(k + 1, std::memory_order_release);
    }
    workers.StopAndJoin();
    return real;
}

}  // namespace velmora::coderepair
