#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/control.h"

namespace velmora::platform {

class WindowPeer {
public:
    virtual ~WindowPeer() = default;
    virtual void CaptionChanged() = 0;
};

// The window's size limits, outer size in pixels; 0 is no limit.
struct MinMaxInfo {
    struct {
        int x = 0;
        int y = 0;
    } ptMinTrackSize;
};

// One item that the user dropped on the window.
struct DroppedItem {
    // The local file or folder, in the file system's encoding; empty for anything else (a web
    // address, a file that the desktop names only by its address on another machine).
    std::optional<std::string> localPath;
};

// The main window: its caption, its client area, where the panes dock, its size limits, and
// the items dropped on it. The caption is display text in UTF-8; a path or file name in it is
// the bytes the file system gives, which on POSIX systems are UTF-8 as well, and bytes that do
// not decode show as replacement marks. Its bounds stay the design's outer size; the toolkit
// reports only the client area's size.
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

    // The limits to which the user can drag the window's outer frame: the default answer, then
    // what OnGetMinMaxInfo makes of it. The toolkit asks whenever it needs them.
    MinMaxInfo GetMinMaxInfo() {
        MinMaxInfo info;
        if (OnGetMinMaxInfo) OnGetMinMaxInfo(info);
        return info;
    }
    std::function<void(MinMaxInfo&)> OnGetMinMaxInfo;

    // The user drops items on the window: OnDropFiles runs with them.
    void UserDrop(const std::vector<DroppedItem>& items) {
        if (OnDropFiles) OnDropFiles(items);
    }
    std::function<void(const std::vector<DroppedItem>&)> OnDropFiles;

private:
    int clientWidth_;
    int clientHeight_;
    std::string caption_;
    WindowPeer* peer_ = nullptr;
};

}  // namespace velmora::platform
