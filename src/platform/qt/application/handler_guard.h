#pragma once

#include <functional>

#include "platform/message_box.h"

namespace velmora::qt {

class QtApplication;

// The one way in from Qt to the window's logic. It runs a handler as the framework does: a
// failure that escapes it is reported in the error box (its message and ".", captioned with
// the application's title), so no exception crosses Qt's event loop; and it tells the
// application object that a handler runs, so the window is not destroyed under it.
class HandlerGuard {
  public:
    HandlerGuard(QtApplication& app, platform::MessageBox& messageBox)
        : app_(app), messageBox_(messageBox) {}

    void operator()(const std::function<void()>& handler) const;

    // The same, as a function object for widgets that take one.
    std::function<void(const std::function<void()>&)> AsFunction() const {
        return [guard = *this](const std::function<void()>& handler) { guard(handler); };
    }

  private:
    QtApplication& app_;
    platform::MessageBox& messageBox_;
};

}  // namespace velmora::qt
