#pragma once

#include <functional>
#include <string>
#include <vector>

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

// How a control docks in its parent's client area: alTop at the top edge at the area's full
// width (several in the order of their top edges), alLeft at the left edge at the height that
// they leave (several in the order of their left edges), alClient in what the others leave.
enum AlignValue : int { alNone, alTop, alLeft, alClient };

// What the toolkit does when a control's geometry changes.
class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void ApplyBounds(const Bounds& bounds) = 0;
};

// The geometry of one component of the window. The logic reads and writes it; the peer, when
// a window shows the component, places the widget accordingly. Aligned controls are laid out
// here, not by the toolkit: writing a control's bounds re-lays out its aligned siblings and its
// own aligned children at once, and every control whose size changed runs its OnResize before
// the write returns.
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

    // Moves the control. An aligned control keeps the edges its alignment fixes (an alTop
    // control its left and width, an alLeft control its top and height, an alClient control
    // everything); its siblings follow.
    void SetBounds(const Bounds& bounds);
    void SetLeft(int v) { SetBounds({v, bounds_.Top, bounds_.Width, bounds_.Height}); }
    void SetTop(int v) { SetBounds({bounds_.Left, v, bounds_.Width, bounds_.Height}); }
    void SetWidth(int v) { SetBounds({bounds_.Left, bounds_.Top, v, bounds_.Height}); }
    void SetHeight(int v) { SetBounds({bounds_.Left, bounds_.Top, bounds_.Width, v}); }

    // Docks the control in `parent`, which must outlive it, and lays out the parent's aligned
    // children. Called once per control, when the window is built.
    void SetAlign(Control& parent, AlignValue align);
    AlignValue Align() const { return align_; }

    // The area where aligned children dock, relative to the control's own top left corner.
    virtual Bounds ClientRect() const { return {0, 0, bounds_.Width, bounds_.Height}; }

    void SetControlPeer(ControlPeer* peer) { controlPeer_ = peer; }

    std::function<void()> OnResize;

protected:
    // Lays out the aligned children in the client area. A write that a resize handler makes
    // during the layout asks for one more pass after it instead of nesting another.
    void AlignChildren();

private:
    // Takes the bounds as they stand, with no sibling moving; false when they were the same.
    bool Place(const Bounds& bounds);
    Bounds Constrained(const Bounds& requested) const;

    std::string name_;
    Bounds bounds_;
    ControlPeer* controlPeer_ = nullptr;
    AlignValue align_ = alNone;
    Control* alignParent_ = nullptr;
    std::vector<Control*> alignedChildren_;
    bool aligning_ = false;
    bool alignPending_ = false;
};

}  // namespace velmora::platform
