/*
 * Both setters store the new state before they notify the peer, if one is set, so a callback
 * already reads the new text or items.
 */
#include "platform/combo_box.h"

namespace velmora::platform {

void ComboBox::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    if (peer_) peer_->TextChanged();
}

void ComboBox::Insert(std::size_t index, const std::string& item) {
    if (index > items_.size()) index = items_.size();
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    if (peer_) peer_->ItemsChanged();
}

std::string ComboBox::CompletionOf(const std::string& typed) const {
    if (typed.empty()) return {};
    // The first match in list order wins; an item equal to the typed text completes nothing.
    for (const std::string& item : items_)
        if (item.size() > typed.size() && item.starts_with(typed)) return item;
    return {};
}

}  // namespace velmora::platform
