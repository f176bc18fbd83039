#pragma once

#include <functional>
#include <string>

#include "platform/control.h"

namespace velmora::platform {

class Button : public Control {
public:
    Button(std::string name, Bounds design, std::string caption)
        : Control(std::move(name), design), caption_(std::move(caption)) {}
    const std::string& Caption() const { return caption_; }
    void Click() {
        if (OnClick) OnClick();
    }
    std::function<void()> OnClick;

private:
    std::string caption_;
};

// A panel; the splitter bars among them report mouse presses and releases with the position
// relative to the panel itself.
class Panel : public Control {
public:
    using Control::Control;
    std::function<void(int x, int y)> OnMouseDown;
    std::function<void(int x, int y)> OnMouseUp;
};

}  // namespace velmora::platform
