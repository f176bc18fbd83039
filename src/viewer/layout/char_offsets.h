#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/document_text.h"

namespace velmora {

// Character offsets of a whole document, as an accessibility client counts them: each
// character one, each CR LF line break one ("\n"). Built by one walk over the text, with a
// checkpoint every 64 KiB, so a conversion walks at most that far and nothing is copied.
class CharOffsets {
public:
    explicit CharOffsets(const DocumentText& document);

    std::int64_t Count() const { return count_; }
    // The offset of the character at p; a position inside a character or a line break gives
    // that character's offset.
    std::int64_t OffsetOf(Position p) const;
    // The position of the character at `offset`, clamped to the text.
    Position PositionOf(std::int64_t offset) const;

    // The text of [first, end) as displayed, line breaks as "\n".
    std::u16string Text(std::int64_t first, std::int64_t end) const;

private:
    struct Checkpoint {
        Position position;
        std::int64_t offset;
    };
    // The bytes that the character (or line break) at p covers.
    int UnitLength(Position p) const;

    const DocumentText* document_;
    std::vector<Checkpoint> checkpoints_;
    std::int64_t count_ = 0;
};

}  // namespace velmora
