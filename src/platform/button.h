#pragma once

#include <algorithm>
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

// A one-pixel edge line of a panel.
enum class Bevel { None, Raised, Lowered };

// A panel: a button-face area with up to two bevels (the outer at the edge, the inner just
// inside it), which aligned children leave free. The splitter bars among the panels report
// mouse presses and releases with the position relative to the panel itself.
class Panel : public Control {
public:
    Panel(std::string name, Bounds design, Bevel outer = Bevel::None, Bevel inner = Bevel::None)
        : Control(std::move(name), design), outer_(outer), inner_(inner) {}

    Bevel BevelOuter() const { return outer_; }
    Bevel BevelInner() const { return inner_; }
    int BevelWidth() const { return (outer_ != Bevel::None) + (inner_ != Bevel::None); }
    Bounds ClientRect() const override {
        const int bevel = BevelWidth();
        return {bevel, bevel, std::max(Width() - 2 * bevel, 0), std::max(Height() - 2 * bevel, 0)};
    }
    std::function<void(int x, int y)> OnMouseDown;
    std::function<void(int x, int y)> OnMouseUp;

private:
    Bevel outer_;
    Bevel inner_;
};

}  // namespace velmora::platform
