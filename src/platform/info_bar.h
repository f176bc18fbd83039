#pragma once

#include <functional>
#include <string>

#include "platform/control.h"

namespace velmora::platform {

class InfoBarPeer {
  public:
    virtual ~InfoBarPeer() = default;
    // Shown, hidden, or its texts changed.
    virtual void StateChanged() = 0;
};

// A bar of the desktop's information colours that says something about the document and
// offers one action (or none: a bar with an empty button caption has no action button), with a
// button that closes it. It starts hidden, 0 pixels high; shown, it
// takes kShownHeight, so that the controls docked below it move.
class InfoBar : public Control {
  public:
    using Control::Control;

    static constexpr int kShownHeight = 30;

    bool Visible() const { return visible_; }
    const std::string& Text() const { return text_; }
    const std::string& ButtonCaption() const { return buttonCaption_; }
    bool HasButton() const { return !buttonCaption_.empty(); }

    // Without a caption, the bar only says its text.
    void Show(std::string text, std::string buttonCaption = {}) {
        if (visible_ && text == text_ && buttonCaption == buttonCaption_) return;
        visible_ = true;
        text_ = std::move(text);
        buttonCaption_ = std::move(buttonCaption);
        if (peer_) peer_->StateChanged();
        SetHeight(kShownHeight);
    }
    void Hide() {
        if (!visible_) return;
        visible_ = false;
        if (peer_) peer_->StateChanged();
        SetHeight(0);
    }

    // The user pressed the action button or the close button.
    void ClickButton() {
        if (visible_ && HasButton() && OnButtonClick) OnButtonClick();
    }
    void ClickClose() {
        if (visible_ && OnCloseClick) OnCloseClick();
    }

    void SetPeer(InfoBarPeer* peer) { peer_ = peer; }

    std::function<void()> OnButtonClick;
    std::function<void()> OnCloseClick;

  private:
    bool visible_ = false;
    std::string text_;
    std::string buttonCaption_;
    InfoBarPeer* peer_ = nullptr;
};

}  // namespace velmora::platform
