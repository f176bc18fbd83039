#pragma once

#include <string>

namespace velmora::platform {

// The application object: message pump, title, quit.
class Application {
public:
    virtual ~Application() = default;

    // Dispatches the messages already queued, then returns. Returns whether anything was
    // dispatched: the document, AbortFlag and the lists can only change when it did, so a loop
    // may skip re-reading them after a pump that returned false.
    // Long loops pump once per byte, so the calls between two of the toolkit's own checks are
    // an inline countdown: no call at all.
    bool ProcessMessages() {
        if (--callsUntilCheck_ > 0) return false;
        callsUntilCheck_ = 0;
        const PumpDepth depth(pumpDepth_);
        return CheckAndDispatch();
    }
    // Whether a long operation is pumping messages further up the stack: a handler running now
    // runs inside it, and what it changes that operation finds changed when the pump returns.
    bool Pumping() const { return pumpDepth_ > 0; }

    // How many of the next calls are sure to return false without asking the toolkit. A loop
    // may do that many iterations without calling, since nothing can change meanwhile, and
    // then account for them with CountPumps.
    long PumpsWithoutCheck() const { return callsUntilCheck_ > 1 ? callsUntilCheck_ - 1 : 0; }
    // Stands for `calls` calls that PumpsWithoutCheck allowed.
    void CountPumps(long calls) { callsUntilCheck_ -= calls; }

    // Posts the quit message; the program ends with exit code 0 when the loop takes it.
    virtual void Terminate() = 0;
    // Whether the quit message has been posted. A long loop then ends at its next look at the
    // queue instead of running on to its end: nothing is ever written, so nothing is lost.
    virtual bool Terminating() const = 0;
    // For the loops that dispatch nothing (the file narrowing): lets a request to end the
    // program run (the close box, a termination signal) but nothing that the user could start,
    // so no command runs inside the caller; then returns Terminating(). Cheap enough to call
    // between pieces of a file.
    virtual bool LookForExit() = 0;

    virtual void SetTitle(const std::string& title) = 0;
    virtual std::string Title() const = 0;

    // Destroys the main window with all its controls and menus once control is back at the top
    // of the message loop, so a handler that is still pumping never touches a destroyed window.
    virtual void DestroyMainWindowLater() = 0;

protected:
    // Looks whether messages wait and dispatches them; may let the next calls pass unasked.
    virtual bool CheckAndDispatch() = 0;
    void SkipNextChecks(long calls) { callsUntilCheck_ = calls + 1; }

private:
    struct PumpDepth {
        explicit PumpDepth(int& depth) : depth_(depth) { ++depth_; }
        ~PumpDepth() { --depth_; }
        PumpDepth(const PumpDepth&) = delete;
        PumpDepth& operator=(const PumpDepth&) = delete;
        int& depth_;
    };

    long callsUntilCheck_ = 0;
    int pumpDepth_ = 0;
};

}  // namespace velmora::platform
