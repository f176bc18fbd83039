#pragma once

#include <QObject>
#include <QRect>
#include <QWidget>

#include "platform/control.h"

namespace velmora::qt {

// The widget's rectangle for a control's bounds; a negative size (a pane squeezed below its
// margins) shows as nothing.
QRect ToRect(const platform::Bounds& bounds);

// Places a widget where the logic puts its control. It lives as a child of the widget and
// detaches from the control when the widget goes, since the control outlives the window.
class ControlGeometry final : public QObject, public platform::ControlPeer {
  public:
    ControlGeometry(platform::Control& control, QWidget& widget);
    ~ControlGeometry() override;

    void ApplyBounds(const platform::Bounds& bounds) override;

  private:
    platform::Control& control_;
    QWidget& widget_;
};

}  // namespace velmora::qt
