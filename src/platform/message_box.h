#pragma once

#include <functional>
#include <string>

namespace velmora::platform {

// Modal message boxes captioned with the application's title and one OK button.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    // The framework's failure report: error icon.
    virtual void ShowError(const std::string& caption, const std::string& text) = 0;
    // ShowMessage: no icon.
    virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
};

class Application;

// Runs an event handler the way the framework does: a failure that escapes it ends it and is
// reported as ReportText gives it (its message, ".", then its cause), captioned with the
// application's title. Both platforms call every handler through this, so no exception crosses the
// toolkit's loop.
void InvokeHandler(Application& app, MessageBox& box, const std::function<void()>& handler);

}  // namespace velmora::platform
