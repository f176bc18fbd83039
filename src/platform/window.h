#pragma once

#include <string>

#include "platform/control.h"

namespace velmora::platform {

class WindowPeer {
public:
    virtual ~WindowPeer() = default;
    virtual void CaptionChanged() = 0;
};

// The main window: its caption (display text; a path in it is in the file system's encoding)
// and its client area, where the panes dock. Its bounds stay the design's outer size; the
// toolkit reports only the client area's size.
class Window : public Control {
public:
    Window(std::string name, Bounds outer, int clientWidth, int clientHeight)
        : Control(std::move(name), outer), clientWidth_(clientWidth), clientHeight_(clientHeight) {}

    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    // The client area took a new size: the aligned panes follow at once, running their resize
    // handlers.
    void SetClientSize(int width, int height) {
        if (width == clientWidth_ && height == clientHeight_) return;
        clientWidth_ = width;
        clientHeight_ = height;
        AlignChildren();
    }
    Bounds ClientRect() const override { return {0, 0, clientWidth_, clientHeight_}; }

    const std::string& Caption() const { return caption_; }
    // Setting the same text again changes nothing.
    void SetCaption(const std::string& caption) {
        if (caption == caption_) return;
        caption_ = caption;
        if (peer_) peer_->CaptionChanged();
    }
    void SetPeer(WindowPeer* peer) { peer_ = peer; }

private:
    int clientWidth_;
    int clientHeight_;
    std::string caption_;
    WindowPeer* peer_ = nullptr;
};

}  // namespace velmora::platform
