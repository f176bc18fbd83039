/*
 * Stores list entries as bytes in reusable blocks and records for each one only its block and
 * offset. Add appends at the filling block, and Item works out the length from where the next
 * entry begins. Selection and note setters tell the peer only of real changes.
 */
#include "platform/list_box.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/failure.h"

namespace velmora::platform {
namespace {

constexpr std::size_t kBlockSize = 1u << 20;

}  // namespace

void ListBox::Clear() {
    ++generation_;
    places_.clear();
    // The bytes stay allocated, so a view that Item gave earlier sees them overwritten by the next
    // fill.
    for (Block& block : blocks_) block.used = 0;
    filling_ = 0;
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
    // Entries are selected by an int index, which caps their number.
    if (places_.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw Failure(CannotInsertLineMessage());
    while (filling_ < blocks_.size() && blocks_[filling_].capacity - blocks_[filling_].used < entry.size()) ++filling_;
    // filling_ only moves forward until Clear, which keeps the entries of one block next to each
    // other in places_, as Item needs.
    if (filling_ == blocks_.size()) {
        const std::size_t capacity = std::max(kBlockSize, entry.size());
        blocks_.push_back({std::make_unique_for_overwrite<char[]>(capacity), capacity, 0});
    }
    Block& block = blocks_[filling_];
    places_.push_back({static_cast<std::uint32_t>(filling_), static_cast<std::uint32_t>(block.used)});
    if (!entry.empty()) std::memcpy(block.bytes.get() + block.used, entry.data(), entry.size());
    block.used += entry.size();
    if (peer_) peer_->Appended(places_.size());
}

std::string_view ListBox::Item(std::size_t index) const {
    if (index >= places_.size()) return {};
    const Place place = places_[index];
    const Block& block = blocks_[place.block];
    const bool nextInBlock = index + 1 < places_.size() && places_[index + 1].block == place.block;
    // After "ab", "" and "c" the offsets are 0, 2 and 2, so the middle entry has length 2 - 2 = 0.
    const std::size_t end = nextInBlock ? places_[index + 1].offset : block.used;
    return {block.bytes.get() + place.offset, end - place.offset};
}

void ListBox::SetItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(places_.size())) index = -1;
    if (index == itemIndex_) return;
    itemIndex_ = index;
    if (peer_) peer_->ItemIndexChanged();
}

void ListBox::UserSelect(int index) {
    if (index < 0 || index >= static_cast<int>(places_.size())) return;
    // OnClick runs even when this entry was already selected.
    SetItemIndex(index);
    if (OnClick) OnClick();
}

}  // namespace velmora::platform
