#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace velmora::qt {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the user-interface thread, so that a request
// to end the program takes the same road as the window's close box.
class TerminationSignal final : public QObject {
  public:
    explicit TerminationSignal(std::function<void()> onSignal);
    ~TerminationSignal() override;

  private:
    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace velmora::qt
