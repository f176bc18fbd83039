/*
 * Keeps a widget at the rectangle of its control: the constructor places it once and registers as
 * the control's peer, ApplyBounds places it again for new bounds, and the destructor takes the
 * registration back.
 */
#include "platform/qt/window/control_geometry.h"

#include <algorithm>

namespace velmora::qt {

QRect ToRect(const platform::Bounds& b) {
    return QRect(b.Left, b.Top, std::max(b.Width, 0), std::max(b.Height, 0));
}

ControlGeometry::ControlGeometry(platform::Control& control, QWidget& widget)
    : QObject(&widget), control_(control), widget_(widget) {
    widget_.setGeometry(ToRect(control_.GetBounds()));
    // The component's name, so that the widget can be found by it.
    widget_.setObjectName(QString::fromStdString(control_.Name()));
    control_.SetControlPeer(this);
}

ControlGeometry::~ControlGeometry() { control_.SetControlPeer(nullptr); }

void ControlGeometry::ApplyBounds(const platform::Bounds& bounds) {
    widget_.setGeometry(ToRect(bounds));
}

}  // namespace velmora::qt
