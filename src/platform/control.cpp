/*
 * Docks aligned controls and keeps their layout settled. SetBounds first cuts a request down to
 * what the alignment leaves free, Place stores it and tells the peer, and a real change makes the
 * parent dock its children again. A child placed with a new size lays out its own children before
 * its OnResize runs, so a layout travels down the control tree.
 */
#include "platform/control.h"

#include <algorithm>

namespace velmora::platform {

void Control::SetBounds(const Bounds& bounds) {
    if (Place(Constrained(bounds)) && alignParent_) alignParent_->AlignChildren();
}

Bounds Control::Constrained(const Bounds& requested) const {
    if (!alignParent_) return requested;
    // Handing back the current bounds makes Place report no change, so nothing is laid out.
    if (align_ == alClient) return bounds_;
    const Bounds area = alignParent_->ClientRect();
    if (align_ == alTop) return {area.Left, requested.Top, area.Width, requested.Height};
    return {requested.Left, area.Top, requested.Width, area.Height};
}

bool Control::Place(const Bounds& bounds) {
    if (bounds == bounds_) return false;
    const bool resized = bounds.Width != bounds_.Width || bounds.Height != bounds_.Height;
    bounds_ = bounds;
    if (controlPeer_) controlPeer_->ApplyBounds(bounds_);
    if (resized) {
        AlignChildren();
        if (OnResize) OnResize();
    }
    return true;
}

void Control::SetAlign(Control& parent, AlignValue align) {
    align_ = align;
    alignParent_ = align == alNone ? nullptr : &parent;
    if (alignParent_) {
        alignParent_->alignedChildren_.push_back(this);
        alignParent_->AlignChildren();
    }
}

void Control::AlignChildren() {
    if (alignedChildren_.empty()) return;
    if (aligning_) {
        alignPending_ = true;
        return;
    }
    // Clears the flag even when a resize handler throws; left set, it would turn every later
    // layout into a mere pending request.
    struct Aligning {
        bool& flag;
        explicit Aligning(bool& f) : flag(f) { flag = true; }
        ~Aligning() { flag = false; }
    } aligning(aligning_);
    do {
        alignPending_ = false;
        Bounds area = ClientRect();
        std::vector<Control*> topDocked;
        for (Control* child : alignedChildren_)
            if (child->align_ == alTop) topDocked.push_back(child);
        // Top decides only the order. In an area starting at 0, with bars at 0 (height 30) and 30
        // (height 20), writing Top 40 to the first docks the second at 0 and the first at 20.
        std::stable_sort(topDocked.begin(), topDocked.end(),
                         [](const Control* a, const Control* b) { return a->Top() < b->Top(); });
        for (Control* child : topDocked) {
            const int height = child->Height();
            child->Place({area.Left, area.Top, area.Width, height});
            area.Top += height;
            area.Height = std::max(area.Height - height, 0);
        }
        std::vector<Control*> leftDocked;
        for (Control* child : alignedChildren_)
            if (child->align_ == alLeft) leftDocked.push_back(child);
        std::stable_sort(leftDocked.begin(), leftDocked.end(),
                         [](const Control* a, const Control* b) { return a->Left() < b->Left(); });
        int edge = area.Left;
        for (Control* child : leftDocked) {
            const int width = child->Width();
            child->Place({edge, area.Top, width, area.Height});
            edge += width;
        }
        // Left children 80 and 5 wide in an area of 300 leave 215.
        const int rest = std::max(area.Left + area.Width - edge, 0);
        for (Control* child : alignedChildren_)
            if (child->align_ == alClient) child->Place({edge, area.Top, rest, area.Height});
    } while (alignPending_);
}

}  // namespace velmora::platform
