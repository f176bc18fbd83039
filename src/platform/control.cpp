#include "platform/control.h"

namespace velmora::platform {

void Control::SetBounds(const Bounds& bounds) {
    if (bounds == bounds_) return;
    const bool resized = bounds.Width != bounds_.Width || bounds.Height != bounds_.Height;
    bounds_ = bounds;
    if (controlPeer_) controlPeer_->ApplyBounds(bounds_);
    if (resized && OnResize) OnResize();
}

void Control::TakeBoundsFromToolkit(const Bounds& bounds) {
    if (bounds == bounds_) return;
    const bool resized = bounds.Width != bounds_.Width || bounds.Height != bounds_.Height;
    bounds_ = bounds;
    if (resized && OnResize) OnResize();
}

}  // namespace velmora::platform
