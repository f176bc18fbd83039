/*
 * Splits the filter string into descriptions and mask lists and hands the selected mask list to
 * the linked file list. SetFilter rebuilds both vectors and UserPick moves the selection; both end
 * in Apply. One index serves both vectors, so they must stay equally long.
 */
#include "browser/filter_combo_box.h"

#include "browser/file_list_box.h"

namespace velmora {
namespace {

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto fold = [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

}  // namespace

void FilterComboBox::SetFilter(const std::string& filter) {
    if (EqualIgnoringAsciiCase(filter, filter_)) return;
    filter_ = filter;
    descriptions_.clear();
    masks_.clear();
    // The view points into filter_, which must not change during the loop. "A|*.A|B|*.B" gives A
    // with *.A and B with *.B; "A|" gives A with an empty mask list.
    std::string_view rest = filter_;
    while (true) {
        const std::size_t bar = rest.find('|');
        // A description without a "|" after it has no mask list and is dropped.
        if (bar == std::string_view::npos) break;
        descriptions_.emplace_back(rest.substr(0, bar));
        rest.remove_prefix(bar + 1);
        const std::size_t maskEnd = rest.find('|');
        if (maskEnd == std::string_view::npos) {
            masks_.emplace_back(rest);
            rest = {};
        } else {
            masks_.emplace_back(rest.substr(0, maskEnd));
            rest.remove_prefix(maskEnd + 1);
        }
    }
    itemIndex_ = descriptions_.empty() ? -1 : 0;
    // The widget gets the new rows before Apply, which can fail while the file list reads its
    // folder.
    if (peer_) peer_->EntriesChanged();
    Apply();
}

void FilterComboBox::UserPick(int index) {
    if (index < 0 || index >= static_cast<int>(descriptions_.size())) return;
    if (index != itemIndex_) {
        itemIndex_ = index;
        if (peer_) peer_->ItemIndexChanged();
    }
    // Runs even when the picked entry is already selected; the file list ignores a mask equal to
    // its own.
    Apply();
}

void FilterComboBox::Apply() {
    if (descriptions_.empty()) {
        if (fileList_) fileList_->SetMask("*.*");
        return;
    }
    if (itemIndex_ < 0) {
        itemIndex_ = static_cast<int>(descriptions_.size()) - 1;
        if (peer_) peer_->ItemIndexChanged();
    }
    if (fileList_) fileList_->SetMask(masks_[static_cast<std::size_t>(itemIndex_)]);
}

}  // namespace velmora
