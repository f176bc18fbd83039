/*
 * Calls a handler if one is set and turns a std::exception escaping it into an error box, then
 * returns normally.
 */
#include "platform/message_box.h"

#include <exception>

#include "platform/application.h"
#include "platform/failure.h"

namespace velmora::platform {

void InvokeHandler(Application& app, MessageBox& box, const std::function<void()>& handler) {
    if (!handler) return;
    try {
        handler();
    } catch (const std::exception& e) {
        box.ShowError(app.Title(), ReportText(e));
    }
}

}  // namespace velmora::platform
