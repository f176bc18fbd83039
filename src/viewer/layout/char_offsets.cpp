#include "viewer/layout/char_offsets.h"

#include <algorithm>
#include <thread>

#include "viewer/cp932.h"
#include "viewer/layout/display_char.h"
#include "viewer/worker_threads.h"

namespace velmora {
namespace {

constexpr std::int64_t kCheckpointSpacing = 64 * 1024;
// A text from this size on is counted in parts, each by a thread of its own.
constexpr std::int64_t kPartSizeForThreads = std::int64_t{4} << 20;

struct PartCount {
    // Offsets counted from the part's start.
    std::vector<CharOffsets::Checkpoint> checkpoints;
    std::int64_t count = 0;
};

// Counts the characters of [from, to), which begin and end on character boundaries, with a
// checkpoint at its start and then about every kCheckpointSpacing bytes.
PartCount CountPart(std::string_view text, std::int64_t from, std::int64_t to) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<std::int64_t>(text.size());
    PartCount part;
    std::int64_t p = from;
    while (p < to) {
        part.checkpoints.push_back({Position(p), CharOffset(part.count)});
        const std::int64_t stop = std::min(to, p + kCheckpointSpacing);
        std::int64_t count = 0;
        while (p < stop) {
            const std::uint8_t b = bytes[p];
            // A lead byte with its trail byte and a CR LF are one character of two bytes each.
            const bool pair =
                p + 1 < size && ((cp932::IsLeadByte(b) && cp932::IsTrailByte(bytes[p + 1])) ||
                                 (b == '\r' && bytes[p + 1] == '\n'));
            p += pair ? 2 : 1;
            ++count;
        }
        part.count += count;
    }
    return part;
}

}  // namespace

CharOffsets::CharOffsets(const DocumentText& document) : document_(&document) {
    // The parts begin at line starts, where a character always begins.
    const std::int64_t size = document.Length();
    const auto parts = static_cast<std::size_t>(std::clamp<std::int64_t>(
        size / kPartSizeForThreads + 1, 1, std::max(1u, std::thread::hardware_concurrency())));
    std::vector<std::int64_t> cuts{0};
    for (std::size_t i = 1; i < parts; ++i) {
        const Position near(size / static_cast<std::int64_t>(parts) * static_cast<std::int64_t>(i));
        const std::int64_t cut = document.LineStart(document.LineOf(near)).get();
        if (cut > cuts.back()) cuts.push_back(cut);
    }
    cuts.push_back(size);
    std::vector<PartCount> counts(cuts.size() - 1);
    WorkerThreads(static_cast<unsigned>(counts.size())).Run(counts.size(), [&](std::size_t i) {
        counts[i] = CountPart(document.Bytes(), cuts[i], cuts[i + 1]);
    });
    for (const PartCount& part : counts) {
        for (const Checkpoint& checkpoint : part.checkpoints)
            checkpoints_.push_back({checkpoint.position, checkpoint.offset + count_});
        count_ += part.count;
    }
    if (checkpoints_.empty()) checkpoints_.push_back({Position(0), CharOffset(0)});
}

int CharOffsets::UnitLength(Position p) const {
    if (document_->At(p) == '\r' && p + 1 < document_->End() && document_->At(p + 1) == '\n')
        return 2;
    return cp932::CharLength(document_->Bytes(), static_cast<std::size_t>(p.get()));
}

CharOffset CharOffsets::OffsetOf(Position p) const {
    p = std::clamp(p, Position(0), document_->End());
    const auto it =
        std::upper_bound(checkpoints_.begin(), checkpoints_.end(), p,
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
    const auto it =
        std::upper_bound(checkpoints_.begin(), checkpoints_.end(), offset,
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
