#pragma once

#include <functional>
#include <string>

namespace velmora::platform {

// Left, top, width and height in pixels of the 96-dpi design, relative to the parent's client
// area.
struct Bounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const Bounds&) const = default;
};

// What the toolkit does when the logic moves a control.
class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void ApplyBounds(const Bounds& bounds) = 0;
};

// The geometry of one component of the window. The logic reads and writes it; the peer, when
// a window shows the component, places the widget accordingly.
class Control {
public:
    explicit Control(std::string name, Bounds design = {}) : name_(std::move(name)), bounds_(design) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    const Bounds& GetBounds() const { return bounds_; }
    int Left() const { return bounds_.Left; }
    int Top() const { return bounds_.Top; }
    int Width() const { return bounds_.Width; }
    int Height() const { return bounds_.Height; }

    void SetBounds(const Bounds& bounds);
    void SetLeft(int v) { SetBounds({v, bounds_.Top, bounds_.Width, bounds_.Height}); }
    void SetTop(int v) { SetBounds({bounds_.Left, v, bounds_.Width, bounds_.Height}); }
    void SetWidth(int v) { SetBounds({bounds_.Left, bounds_.Top, v, bounds_.Height}); }
    void SetHeight(int v) { SetBounds({bounds_.Left, bounds_.Top, bounds_.Width, v}); }

    // The toolkit reports a size it gave the control (aligned controls): no peer round trip.
    void TakeBoundsFromToolkit(const Bounds& bounds);

    void SetControlPeer(ControlPeer* peer) { controlPeer_ = peer; }

    std::function<void()> OnResize;

private:
    std::string name_;
    Bounds bounds_;
    ControlPeer* controlPeer_ = nullptr;
};

}  // namespace velmora::platform
