#include "platform/list_box.h"

#include <limits>
#include <utility>

#include "platform/failure.h"

namespace velmora::platform {

void ListBox::Clear() {
    ++generation_;
    bytes_.clear();
    starts_.clear();
    note_.clear();
    itemIndex_ = -1;
    if (peer_) peer_->Cleared();
}

void ListBox::SetNote(std::string note) {
    if (note == note_) return;
    note_ = std::move(note);
    if (peer_) peer_->NoteChanged();
}

void ListBox::Add(std::string_view entry) {
    if (starts_.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw Failure(CannotInsertLineMessage());
    starts_.push_back(bytes_.size());
    bytes_.append(entry);
    if (peer_) peer_->Appended(starts_.size());
}

std::string_view ListBox::Item(std::size_t index) const {
    if (index >= starts_.size()) return {};
    const std::uint64_t begin = starts_[index];
    const std::uint64_t end = index + 1 < starts_.size() ? starts_[index + 1] : bytes_.size();
    return std::string_view(bytes_).substr(begin, end - begin);
}

void ListBox::SetItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(starts_.size())) index = -1;
    if (index == itemIndex_) return;
    itemIndex_ = index;
    if (peer_) peer_->ItemIndexChanged();
}

void ListBox::UserSelect(int index) {
    if (index < 0 || index >= static_cast<int>(starts_.size())) return;
    SetItemIndex(index);
    if (OnClick) OnClick();
}

}  // namespace velmora::platform
