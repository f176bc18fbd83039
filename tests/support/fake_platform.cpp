#include "support/fake_platform.h"

namespace velmora::testing {

bool FakeApplication::CheckAndDispatch() {
    ++pumps;
    bool dispatched = false;
    // Actions queued by the actions themselves wait for a later pump.
    while (!queued_.empty() && queued_.begin()->first <= pumps) {
        auto action = std::move(queued_.begin()->second);
        queued_.erase(queued_.begin());
        dispatched = true;
        action();
    }
    if (callsBetweenChecks > 0) SkipNextChecks(callsBetweenChecks);
    return dispatched;
}

void FakeApplication::PostAtPump(long pumpNumber, std::function<void()> action) {
    queued_.emplace(pumps + pumpNumber, std::move(action));
}

}  // namespace velmora::testing
