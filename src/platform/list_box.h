#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/control.h"

namespace velmora::platform {

class ListBoxPeer {
public:
    virtual ~ListBoxPeer() = default;
    virtual void Cleared() = 0;
    // Entries were appended; the list now holds `count`. A peer may show them later, in
    // batches, but no later than when the pending messages are next dispatched.
    virtual void Appended(std::size_t count) = 0;
    virtual void ItemIndexChanged() = 0;
    // The note below the entries changed.
    virtual void NoteChanged() {}
};

// The entries of a list box as byte strings, held back to back in large blocks with no object
// per entry, so that a million of them cost little. Each emptying starts a new generation: a long
// operation that fills the list sees from the generation that another fill ran inside its
// message pump.
class ListBox : public Control {
public:
    using Control::Control;

    void Clear();
    // Appends an entry at the end; fails with "行を挿入できません" when the list cannot take it.
    void Add(std::string_view entry);
    std::size_t Count() const { return places_.size(); }
    std::string_view Item(std::size_t index) const;

    // -1 when no entry is selected.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);

    std::uint64_t Generation() const { return generation_; }

    // A line of grey text that the list shows below its last entry, or at its top when it is
    // empty, to say what the entries do not: that a search found nothing, that the list stops
    // short. It is not an entry: not counted, not selectable. UTF-8 display text; emptying the
    // list removes it.
    const std::string& Note() const { return note_; }
    void SetNote(std::string note);

    // The user selects an entry: ItemIndex moves to it and OnClick runs.
    void UserSelect(int index);

    void SetPeer(ListBoxPeer* peer) { peer_ = peer; }

    std::function<void()> OnClick;

private:
    // Blocks never move, so an append copies nothing that is already stored; an entry longer
    // than a block gets one of its own. An emptied list keeps its blocks for the next fill.
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t capacity = 0;
        std::size_t used = 0;
    };
    // Where an entry begins; it ends where the next one of its block begins, or at the block's
    // used end.
    struct Place {
        std::uint32_t block;
        std::uint32_t offset;
    };
    std::vector<Block> blocks_;
    std::size_t filling_ = 0;
    std::vector<Place> places_;
    std::string note_;
    int itemIndex_ = -1;
    std::uint64_t generation_ = 0;
    ListBoxPeer* peer_ = nullptr;
};

}  // namespace velmora::platform
