#pragma once

#include <QFrame>

#include "platform/info_bar.h"
#include "platform/qt/application/handler_guard.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace velmora::qt {

// The information bar on screen: an icon, the bar's text, its action button and a close
// button, in the desktop's highlight colour lightened. Hidden while the bar is; the logic
// places it, at the height the widget asks for its text.
class InfoBarWidget final : public QFrame, public platform::InfoBarPeer {
  public:
    InfoBarWidget(platform::InfoBar& bar, const HandlerGuard& guard, QWidget* parent);
    ~InfoBarWidget() override;

    void StateChanged() override;

    QPushButton& ActionButton() const { return *action_; }
    QToolButton& CloseButton() const { return *close_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Gives the bar the height its text needs at its width.
    void FitHeight();

    platform::InfoBar& bar_;
    const HandlerGuard guard_;
    QLabel* text_ = nullptr;
    QPushButton* action_ = nullptr;
    QToolButton* close_ = nullptr;
};

}  // namespace velmora::qt
