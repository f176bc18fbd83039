#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::platform {

// Ctrl flag of a shortcut value: the letter's key code plus 16384.
constexpr int scCtrl = 16384;
constexpr int CtrlShortCut(char letter) { return scCtrl + letter; }
// Shift flag of a shortcut value.
constexpr int scShift = 0x2000;
// The key codes of the function keys F1 to F12.
constexpr int vkF1 = 0x70;
constexpr int vkF12 = 0x7B;
constexpr int FunctionKeyShortCut(int number) { return vkF1 + number - 1; }

class MenuItemPeer {
public:
    virtual ~MenuItemPeer() = default;
    // Caption, enabled, checked or visible changed.
    virtual void StateChanged() = 0;
};

// A menu item with the framework's rules: an item's OnClick runs only while it is enabled;
// checking a radio item clears the other radio items of its group under the same parent; a
// shortcut first runs the OnClick of every menu above the item.
class MenuItem {
public:
    struct Design {
        std::string name;
        std::string caption;
        int shortCut = 0;
        int groupIndex = 0;
        bool radioItem = false;
        bool enabled = true;
        bool checked = false;
        bool visible = true;
    };

    explicit MenuItem(Design design);
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    // Appends a child owned by this item and returns it.
    MenuItem& Add(Design design);

    const std::string& Name() const { return name_; }
    const std::string& Caption() const { return caption_; }
    int ShortCut() const { return shortCut_; }
    int GroupIndex() const { return groupIndex_; }
    bool RadioItem() const { return radioItem_; }
    bool Enabled() const { return enabled_; }
    bool Checked() const { return checked_; }
    bool Visible() const { return visible_; }
    bool IsSeparator() const { return caption_ == "-"; }
    // The line that says more of the item (why it is disabled, say) where the window shows one;
    // empty for none.
    const std::string& StatusTip() const { return statusTip_; }
    void SetStatusTip(const std::string& tip);
    MenuItem* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<MenuItem>>& Items() const { return items_; }

    void SetCaption(const std::string& caption);
    void SetEnabled(bool enabled);
    void SetVisible(bool visible);
    // The radio rule: an equal value changes nothing; otherwise the other radio items of the
    // same nonzero group under the same parent are unchecked first.
    void SetChecked(bool checked);

    // The user chooses the item (or its drop-down is about to open): OnClick if enabled.
    void Click();
    // The item's shortcut was pressed: the OnClick of every menu above it from the top down,
    // then its own if it is enabled at that moment.
    void ChooseByShortCut();

    void SetPeer(MenuItemPeer* peer) { peer_ = peer; }

    std::function<void()> OnClick;

private:
    void NotifyPeer() const;

    std::string name_;
    std::string caption_;
    std::string statusTip_;
    int shortCut_;
    int groupIndex_;
    bool radioItem_;
    bool enabled_;
    bool checked_;
    bool visible_;
    MenuItem* parent_ = nullptr;
    std::vector<std::unique_ptr<MenuItem>> items_;
    MenuItemPeer* peer_ = nullptr;
};

}  // namespace velmora::platform
