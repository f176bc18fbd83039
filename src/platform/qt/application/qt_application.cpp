#include "platform/qt/application/qt_application.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputEvent>
#include <QMetaObject>
#include <QObject>
#include <algorithm>

namespace velmora::qt {
namespace {

using Clock = std::chrono::steady_clock;

// Pending events wait this long while a handler keeps the loop busy, or longer when a dispatch
// itself is costly (a list of a million rows laid out anew, a large view painted): the wait is
// then a few times the last dispatch's cost, so that the handler's own work keeps most of the
// time, but never more than the longest wait, so that a click is still taken within 100 ms.
constexpr auto kDispatchInterval = std::chrono::milliseconds(5);
constexpr auto kLongestDispatchInterval = std::chrono::milliseconds(50);
constexpr int kWorkPerDispatchCost = 4;
// The clock is read every so many calls; the number adapts so that a reading falls about once
// per millisecond of work, whether a call stands for a byte or for a megabyte.
constexpr long kMaxCallsPerClockCheck = 4096;
constexpr auto kClockCheckTarget = std::chrono::microseconds(1000);

}  // namespace

// Counts the events that the application delivers, whatever object receives them: a pump
// dispatched something exactly when the count moved.
class QtApplication::DeliveryCounter final : public QObject {
  public:
    DeliveryCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~DeliveryCounter() override {
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    }
    unsigned long Count() const { return count_; }

  protected:
    bool eventFilter(QObject*, QEvent*) override {
        ++count_;
        return false;
    }

  private:
    unsigned long count_ = 0;
};

// While closed, drops every event of the user's input that the application delivers.
class QtApplication::InputGate final : public QObject {
  public:
    InputGate() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputGate() override {
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    }
    void SetClosed(bool closed) { closed_ = closed; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!closed_) return false;
        switch (event->type()) {
            case QEvent::Shortcut:
            case QEvent::InputMethod:
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
                return true;
            default:
                return dynamic_cast<QInputEvent*>(event) != nullptr;
        }
    }

  private:
    bool closed_ = false;
};

QtApplication::QtApplication()
    : deliveries_(std::make_unique<DeliveryCounter>()), inputGate_(std::make_unique<InputGate>()) {}

QtApplication::~QtApplication() = default;

bool QtApplication::CheckAndDispatch() {
    const Clock::time_point now = Clock::now();
    const Clock::duration sinceCheck = now - lastClockCheck_;
    if (sinceCheck < kClockCheckTarget / 2)
        callsPerClockCheck_ = std::min(callsPerClockCheck_ * 2, kMaxCallsPerClockCheck);
    else if (sinceCheck > kClockCheckTarget * 2)
        callsPerClockCheck_ = std::max(callsPerClockCheck_ / 2, 1L);
    SkipNextChecks(callsPerClockCheck_ - 1);
    lastClockCheck_ = now;
    if (now - lastDispatch_ < dispatchInterval_) return false;

    const unsigned long before = deliveries_->Count();
    QCoreApplication::processEvents();
    lastDispatch_ = Clock::now();
    dispatchInterval_ = std::clamp<Clock::duration>((lastDispatch_ - now) * kWorkPerDispatchCost,
                                                    kDispatchInterval, kLongestDispatchInterval);
    return deliveries_->Count() != before;
}

void QtApplication::Terminate() {
    terminateRequested_ = true;
    QCoreApplication::exit(0);
}

bool QtApplication::LookForExit() {
    if (terminateRequested_) return true;
    const Clock::time_point now = Clock::now();
    if (now - lastExitLook_ >= kDispatchInterval) {
        inputGate_->SetClosed(true);
        QCoreApplication::processEvents();
        inputGate_->SetClosed(false);
        lastExitLook_ = Clock::now();
    }
    return terminateRequested_;
}

int QtApplication::Run() {
    if (terminateRequested_) return 0;
    return QCoreApplication::exec();
}

void QtApplication::DestroyMainWindowLater() {
    destroyPending_ = true;
    if (handlerDepth_ == 0) DestroyPendingWindow();
}

void QtApplication::LeaveHandler() {
    if (--handlerDepth_ != 0) return;
    if (destroyPending_) DestroyPendingWindow();
    // A termination asked for inside a handler's pump woke the loop that runs the handler, but
    // on Windows the pump's own dispatch took that wake-up, and the loop would wait for the next
    // message before it looked at the quit. Asked again now, it wakes the loop once more.
    if (terminateRequested_) QCoreApplication::exit(0);
}

void QtApplication::DestroyPendingWindow() {
    destroyPending_ = false;
    // The deletion waits for the message loop, and happens only if no handler has started
    // meanwhile; otherwise it waits again for the outermost handler to return. A deferred
    // delete alone is not enough: Qt may deliver it inside the pump of a handler that was
    // started by a timer or a queued call and still uses the window.
    QMetaObject::invokeMethod(
        deliveries_.get(),
        [this] {
            if (handlerDepth_ > 0) {
                destroyPending_ = true;
                return;
            }
            delete mainWindow_.data();
        },
        Qt::QueuedConnection);
}

}  // namespace velmora::qt
