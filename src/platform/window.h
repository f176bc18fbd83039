#pragma once

#include <string>

#include "platform/control.h"

namespace velmora::platform {

class WindowPeer {
public:
    virtual ~WindowPeer() = default;
    virtual void CaptionChanged() = 0;
};

// The main window's caption (display text; a path in it is in the file system's encoding).
class Window : public Control {
public:
    using Control::Control;

    const std::string& Caption() const { return caption_; }
    // Setting the same text again changes nothing.
    void SetCaption(const std::string& caption) {
        if (caption == caption_) return;
        caption_ = caption;
        if (peer_) peer_->CaptionChanged();
    }
    void SetPeer(WindowPeer* peer) { peer_ = peer; }

private:
    std::string caption_;
    WindowPeer* peer_ = nullptr;
};

}  // namespace velmora::platform
