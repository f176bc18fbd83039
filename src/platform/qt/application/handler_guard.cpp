#include "platform/qt/application/handler_guard.h"

#include "platform/qt/application/qt_application.h"

namespace velmora::qt {
namespace {

class HandlerScope {
  public:
    explicit HandlerScope(QtApplication& app) : app_(app) { app_.EnterHandler(); }
    ~HandlerScope() { app_.LeaveHandler(); }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

  private:
    QtApplication& app_;
};

}  // namespace

void HandlerGuard::operator()(const std::function<void()>& handler) const {
    HandlerScope scope(app_);
    try {
        platform::InvokeHandler(app_, messageBox_, handler);
    } catch (...) {
        // Nothing in the program throws anything but standard exceptions; should something
        // else arrive, it still must not unwind through Qt.
        messageBox_.ShowError(app_.Title(), "予期しないエラーが発生しました.");
    }
}

}  // namespace velmora::qt
