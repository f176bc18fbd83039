#pragma once

#include <functional>
#include <optional>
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
    // A modal box that asks for one line of text under `prompt`, with OK and Cancel. OK hands
    // the text to `refusal`: a non-empty word refuses it, and the box stays open showing that
    // word; an empty one takes it. Gives the text taken, or nullopt when the box was cancelled.
    virtual std::optional<std::string> AskText(
        const std::string& caption, const std::string& prompt,
        const std::function<std::string(const std::string&)>& refusal) = 0;
};

class Application;

// Runs an event handler the way the framework does: a failure that escapes it ends it and is
// reported as ReportText gives it (its message, ".", then its cause), captioned with the
// application's title. Both platforms call every handler through this, so no exception crosses the
// toolkit's loop.
void InvokeHandler(Application& app, MessageBox& box, const std::function<void()>& handler);

}  // namespace velmora::platform
