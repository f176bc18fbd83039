/*
 * Keeps a tree of menu items and tells an attached peer when one changes. Each setter ignores an
 * equal value, stores a new one and only then notifies, so the peer reads the new state. Clicks
 * run the handlers directly and do not go through the peer.
 */
#include "platform/menu_item.h"

namespace velmora::platform {

MenuItem::MenuItem(Design d)
    : name_(std::move(d.name)),
      caption_(std::move(d.caption)),
      shortCut_(d.shortCut),
      groupIndex_(d.groupIndex),
      radioItem_(d.radioItem),
      enabled_(d.enabled),
      checked_(d.checked),
      visible_(d.visible) {}

MenuItem& MenuItem::Add(Design design) {
    // Items are held by pointer, so the returned reference stays good when later additions make
    // the vector grow.
    items_.push_back(std::make_unique<MenuItem>(std::move(design)));
    items_.back()->parent_ = this;
    return *items_.back();
}

void MenuItem::NotifyPeer() const {
    if (peer_) peer_->StateChanged();
}

void MenuItem::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    NotifyPeer();
}

void MenuItem::SetStatusTip(const std::string& tip) {
    if (tip == statusTip_) return;
    statusTip_ = tip;
    NotifyPeer();
}

void MenuItem::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    NotifyPeer();
}

void MenuItem::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    NotifyPeer();
}

void MenuItem::SetChecked(bool checked) {
    if (checked == checked_) return;
    // With A checked, B.SetChecked(true) clears and notifies A first, then B. B still reads
    // unchecked meanwhile, so the nested call from A returns at once.
    if (radioItem_ && groupIndex_ != 0 && parent_) {
        for (auto& sibling : parent_->items_) {
            if (sibling.get() != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_)
                sibling->SetChecked(false);
        }
    }
    checked_ = checked;
    NotifyPeer();
}

void MenuItem::Click() {
    if (enabled_ && OnClick) OnClick();
}

void MenuItem::ChooseByShortCut() {
    std::vector<MenuItem*> above;
    for (MenuItem* p = parent_; p; p = p->parent_) above.push_back(p);
    // The list was gathered from the nearest menu outward, hence the reverse walk. A disabled menu
    // skips its own handler without stopping the rest.
    for (auto it = above.rbegin(); it != above.rend(); ++it) (*it)->Click();
    Click();
}

}  // namespace velmora::platform
