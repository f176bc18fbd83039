#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <string>

#include "platform/application.h"

namespace velmora::qt {

// The application object over QApplication.
class QtApplication final : public platform::Application {
  public:
    QtApplication();
    ~QtApplication() override;
    QtApplication(const QtApplication&) = delete;
    QtApplication& operator=(const QtApplication&) = delete;

    // Dispatches only when a few milliseconds of work have passed since the last dispatch (more
    // after a costly dispatch), so a loop that pumps once per byte pays for a counter, not for a
    // visit to the event queue.
    // Returns whether any event was delivered.
    bool CheckAndDispatch() override;
    void Terminate() override;
    bool Terminating() const override { return terminateRequested_; }
    // Dispatches, at most once per few milliseconds, the events that wait, but drops the user's
    // input among them (mouse, keys, shortcuts, drops), so no command can start: a close of the
    // window and a termination signal come through and end the program. Input cannot wait for
    // later instead, since Qt counts the window manager's close request as input too; and a
    // click aimed at a list that the running command changes would hit the wrong entry.
    bool LookForExit() override;
    void SetTitle(const std::string& title) override { title_ = title; }
    std::string Title() const override { return title_; }
    void DestroyMainWindowLater() override;

    // The window that DestroyMainWindowLater destroys.
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }

    // The message loop until Terminate; returns 0 at once when Terminate ran before it started.
    int Run();

    // The handler guard brackets every handler with these, so the window is destroyed only once
    // no handler runs on it any more.
    void EnterHandler() { ++handlerDepth_; }
    void LeaveHandler();
    // Whether a handler runs: an event delivered now is delivered inside its pump.
    bool HandlerRunning() const { return handlerDepth_ > 0; }

  private:
    class DeliveryCounter;
    class InputGate;
    void DestroyPendingWindow();

    std::string title_;
    std::unique_ptr<DeliveryCounter> deliveries_;
    std::unique_ptr<InputGate> inputGate_;
    std::chrono::steady_clock::time_point lastDispatch_{};
    std::chrono::steady_clock::duration dispatchInterval_{};
    std::chrono::steady_clock::time_point lastClockCheck_{};
    std::chrono::steady_clock::time_point lastExitLook_{};
    long callsPerClockCheck_ = 1;
    QPointer<QWidget> mainWindow_;
    int handlerDepth_ = 0;
    bool destroyPending_ = false;
    bool terminateRequested_ = false;
};

}  // namespace velmora::qt
