#pragma once

#include <QWidget>

#include "platform/button.h"
#include "platform/qt/application/handler_guard.h"

namespace velmora::qt {

// A panel on screen: a button-face area with the panel's bevels, where the logic places it.
// It hands the logic its mouse presses and releases, relative to itself; presses on the
// controls inside it belong to those controls.
class PanelWidget final : public QWidget {
  public:
    PanelWidget(platform::Panel& panel, const HandlerGuard& guard, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    platform::Panel& panel_;
    const HandlerGuard guard_;
};

}  // namespace velmora::qt
