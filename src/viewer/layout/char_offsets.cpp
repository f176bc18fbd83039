#include "viewer/layout/char_offsets.h"

#include <algorithm>

#include "viewer/layout/display_char.h"
#include "viewer/cp932.h"

namespace velmora {
namespace {

constexpr Position kCheckpointSpacing = 64 * 1024;

}  // namespace

CharOffsets::CharOffsets(const DocumentText& document) : document_(&document) {
    const Position length = document.Length();
    Position p = 0;
    Position nextCheckpoint = 0;
    while (p < length) {
        if (p >= nextCheckpoint) {
            checkpoints_.push_back({p, count_});
            nextCheckpoint = p + kCheckpointSpacing;
        }
        p += UnitLength(p);
        ++count_;
    }
    if (checkpoints_.empty()) checkpoints_.push_back({0, 0});
}

int CharOffsets::UnitLength(Position p) const {
    if (document_->At(p) == '\r' && p + 1 < document_->Length() && document_->At(p + 1) == '\n') return 2;
    return cp932::CharLength(document_->Bytes(), static_cast<std::size_t>(p));
}

std::int64_t CharOffsets::OffsetOf(Position p) const {
    p = std::clamp<Position>(p, 0, document_->Length());
    const auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), p,
                                     [](Position v, const Checkpoint& cp) { return v < cp.position; });
    Position at = (it - 1)->position;
    std::int64_t offset = (it - 1)->offset;
    while (at < document_->Length()) {
        const int length = UnitLength(at);
        if (at + length > p) break;
        at += length;
        ++offset;
    }
    return offset;
}

Position CharOffsets::PositionOf(std::int64_t offset) const {
    offset = std::clamp<std::int64_t>(offset, 0, count_);
    const auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), offset,
                                     [](std::int64_t v, const Checkpoint& cp) { return v < cp.offset; });
    Position at = (it - 1)->position;
    for (std::int64_t n = (it - 1)->offset; n < offset; ++n) at += UnitLength(at);
    return at;
}

std::u16string CharOffsets::Text(std::int64_t first, std::int64_t end) const {
    first = std::clamp<std::int64_t>(first, 0, count_);
    end = std::clamp<std::int64_t>(end, first, count_);
    std::u16string out;
    out.reserve(static_cast<std::size_t>(end - first));
    Position at = PositionOf(first);
    const std::string_view bytes = document_->Bytes();
    for (std::int64_t n = first; n < end; ++n) {
        const int length = UnitLength(at);
        if (length == 2 && document_->At(at) == '\r') {
            out.push_back(u'\n');
        } else {
            const DisplayChar ch = DisplayCharAt(bytes, static_cast<std::size_t>(at));
            out.push_back(ch.tab ? u'\t' : ch.glyph);
        }
        at += length;
    }
    return out;
}

}  // namespace velmora
