#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/document_text.h"
#include "viewer/strong_index.h"

namespace velmora {

// A character offset counted over the whole text, as an accessibility client counts it: each
// character one, each CR LF line break one. Neither a byte position nor a character of a line.
using CharOffset = StrongIndex<struct CharOffsetTag>;

// The character offsets of a whole document: a checkpoint about every 64 KiB, so a conversion
// walks at most that far and nothing is copied. A large text is counted in parts at once, each
// on a thread of its own.
class CharOffsets {
  public:
    explicit CharOffsets(const DocumentText& document);

    // The number of characters, line breaks included.
    std::int64_t Count() const { return count_; }
    // The offset just past the last character.
    CharOffset End() const { return CharOffset(count_); }
    // The offset of the character at p; a position inside a character or a line break gives
    // that character's offset.
    CharOffset OffsetOf(Position p) const;
    // The position of the character at `offset`, clamped to the text.
    Position PositionOf(CharOffset offset) const;

    // The text of [first, end) as displayed, line breaks as "\n".
    std::u16string Text(CharOffset first, CharOffset end) const;

    // A character boundary and the offset of the character there.
    struct Checkpoint {
        Position position;
        CharOffset offset;
    };

  private:
    // The bytes that the character (or line break) at p covers.
    int UnitLength(Position p) const;

    const DocumentText* document_;
    std::vector<Checkpoint> checkpoints_;
    std::int64_t count_ = 0;
};

}  // namespace velmora
