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
    virtual bool ProcessMessages() = 0;

    // Posts the quit message; the program ends with exit code 0 when the loop takes it.
    virtual void Terminate() = 0;

    virtual void SetTitle(const std::string& title) = 0;
    virtual std::string Title() const = 0;

    // Destroys the main window with all its controls and menus once control is back at the top
    // of the message loop, so a handler that is still pumping never touches a destroyed window.
    virtual void DestroyMainWindowLater() = 0;
};

}  // namespace velmora::platform
