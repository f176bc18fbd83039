#pragma once

#include <string>
#include <vector>

#include "platform/control.h"

namespace velmora::platform {

class ComboBoxPeer {
public:
    virtual ~ComboBoxPeer() = default;
    virtual void TextChanged() = 0;
    virtual void ItemsChanged() = 0;
};

// An edit field with a drop-down list (the search box). Text and items are display text.
class ComboBox : public Control {
public:
    using Control::Control;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    // The user edited the field: no peer round trip.
    void TakeTextFromUser(const std::string& text) { text_ = text; }

    std::size_t Count() const { return items_.size(); }
    const std::string& Item(std::size_t index) const { return items_.at(index); }
    void Insert(std::size_t index, const std::string& item);

    void SetPeer(ComboBoxPeer* peer) { peer_ = peer; }

private:
    std::string text_;
    std::vector<std::string> items_;
    ComboBoxPeer* peer_ = nullptr;
};

}  // namespace velmora::platform
