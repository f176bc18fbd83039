/*
 * Runs queued test actions at exact calls: each pump or exit look raises its own counter, then
 * runs what is due.
 */
#include "support/fake_platform.h"

namespace velmora::testing {
namespace {

// Runs the actions due at `now`; actions that the actions themselves queue wait for later.
bool RunDue(std::multimap<long, std::function<void()>>& queue, long now) {
    bool ran = false;
    while (!queue.empty() && queue.begin()->first <= now) {
        // Taken out before it runs, since the action may itself add to the queue.
        auto action = std::move(queue.begin()->second);
        queue.erase(queue.begin());
        ran = true;
        action();
    }
    return ran;
}

}  // namespace

bool FakeApplication::CheckAndDispatch() {
    // Counted first: an action run at pump 3 that calls Post gets pump 4.
    const bool dispatched = RunDue(queued_, ++pumps);
    if (callsBetweenChecks > 0) SkipNextChecks(callsBetweenChecks);
    return dispatched;
}

bool FakeApplication::LookForExit() {
    RunDue(queuedForExitLooks_, ++exitLooks);
    // Sees a Terminate called by an action just run.
    return Terminating();
}

void FakeApplication::PostAtPump(long pumpNumber, std::function<void()> action) {
    queued_.emplace(pumps + pumpNumber, std::move(action));
}

void FakeApplication::PostAtExitLook(long lookNumber, std::function<void()> action) {
    queuedForExitLooks_.emplace(exitLooks + lookNumber, std::move(action));
}

}  // namespace velmora::testing
