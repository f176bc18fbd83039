#include "viewer/layout/char_offsets.h"

#include <algorithm>

#include "viewer/layout/display_char.h"
#include "viewer/cp932.h"

namespace velmora {
namespace {

constexpr std::int64_t kCheckpointSpacing = 64 * 1024;

}  // namespace

CharOffsets::CharOffsets(const DocumentText& document) : document_(&document) {
    const Position end = document.End();
    Position p(0);
    Position nextCheckpoint(0);
    while (p < end) {
        if (p >= nextCheckpoint) {
            checkpoints_.push_back({p, CharOffset(count_)});
            nextCheckpoint = p + kCheckpointSpacing;
        }
        p += UnitLength(p);
        ++count_;
    }
    if (checkpoints_.empty()) checkpoints_.push_back({Position(0), CharOffset(0)});
}

int CharOffsets::UnitLength(Position p) const {
    if (document_->At(p) == '\r' && p + 1 < document_->End() && document_->At(p + 1) == '\n') return 2;
    return cp932::CharLength(document_->Bytes(), static_cast<std::size_t>(p.get()));
}

CharOffset CharOffsets::OffsetOf(Position p) const {
    p = std::clamp(p, Position(0), document_->End());
    const auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), p,
                                     [](Position v, const Checkpoint& cp) { return v < cp.position; });
    Position at = (it - 1)->position;
    CharOffset offset = (it - 1)->offset;
    while (at < document_->End()) {
        const int length = UnitLength(at);
        if (at + length > p) break;
        at += length;
        ++offset;
    }
    return offset;
}

Position CharOffsets::PositionOf(CharOffset offset) const {
    offset = std::clamp(offset, CharOffset(0), End());
    const auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), offset,
                                     [](CharOffset v, const Checkpoint& cp) { return v < cp.offset; });
    Position at = (it - 1)->position;
    for (CharOffset n = (it - 1)->offset; n < offset; ++n) at += UnitLength(at);
    return at;
}

std::u16string CharOffsets::Text(CharOffset first, CharOffset end) const {
    first = std::clamp(first, CharOffset(0), End());
    end = std::clamp(end, first, End());
    std::u16string out;
    out.reserve(static_cast<std::size_t>(end - first));
    Position at = PositionOf(first);
    const std::string_view bytes = document_->Bytes();
    for (CharOffset n = first; n < end; ++n) {
        const int length = UnitLength(at);
        if (length == 2 && document_->At(at) == '\r') {
            out.push_back(u'\n');
        } else {
            const DisplayChar ch = DisplayCharAt(bytes, static_cast<std::size_t>(at.get()));
            out.push_back(ch.tab ? u'\t' : ch.glyph);
        }
        at += length;
    }
    return out;
}

}  // namespace velmora
