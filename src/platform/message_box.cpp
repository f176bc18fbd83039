#include "platform/message_box.h"

#include <exception>
#include <new>

#include "platform/application.h"

namespace velmora::platform {

void InvokeHandler(Application& app, MessageBox& box, const std::function<void()>& handler) {
    if (!handler) return;
    try {
        handler();
    } catch (const std::bad_alloc&) {
        box.ShowError(app.Title(), "メモリが不足しています.");
    } catch (const std::exception& e) {
        box.ShowError(app.Title(), std::string(e.what()) + ".");
    }
}

}  // namespace velmora::platform
