#pragma once

#include <QWidget>

#include "platform/button.h"
#include "platform/qt/handler_guard.h"

namespace velmora::qt {

class ControlGeometry;

enum class Bevel { None, Raised, Lowered };

// A panel: a button-face area with up to two one-pixel bevels (outer at the edge, inner just
// inside it). It hands the logic its mouse presses and releases, relative to itself; presses on
// the controls inside it belong to those controls.
class PanelWidget final : public QWidget {
  public:
    PanelWidget(platform::Panel& panel, Bevel outer, Bevel inner, const HandlerGuard& guard,
                QWidget* parent);

    // The width of the bevels, which aligned children leave free.
    int BevelWidth() const { return (outer_ != Bevel::None) + (inner_ != Bevel::None); }

    ControlGeometry& Geometry() const { return *geometry_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    platform::Panel& panel_;
    Bevel outer_;
    Bevel inner_;
    const HandlerGuard guard_;
    ControlGeometry* geometry_;
};

}  // namespace velmora::qt
