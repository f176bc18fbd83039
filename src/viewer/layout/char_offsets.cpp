#include "viewer/layout/char_offsets.h"

#include <algorithm>
#include <thread>

#include "viewer/byte_blocks.h"
#include "viewer/cp932.h"
#include "viewer/layout/display_char.h"
#include "viewer/worker_threads.h"

namespace velmora {
namespace {

constexpr std::int64_t kCheckpointSpacing = 64 * 1024;
// A text from this size on is counted in parts, each by a thread of its own.
constexpr std::int64_t kPartSizeForThreads = std::int64_t{4} << 20;

// Blocks of sixteen bytes counted at once, one bit of a 64-bit mask per byte.
constexpr std::size_t kBlocks = 4;
constexpr auto kStride = static_cast<std::int64_t>(kBlocks * blocks::kSize);

// The set bits (std::popcount is a library call where the build assumes no popcount
// instruction).
unsigned BitCount64(std::uint64_t bits) {
    bits = bits - ((bits >> 1) & 0x5555555555555555u);
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<unsigned>((bits * 0x0101010101010101u) >> 56);
}

struct PartCount {
    // Offsets counted from the part's start.
    std::vector<CharOffsets::Checkpoint> checkpoints;
    std::int64_t count = 0;
};

// How far a count over the text has come. Every character is one byte but for the pairs: a lead
// byte with its trail byte, and a CR LF. So the characters are the bytes less the pairs.
struct PairCount {
    std::int64_t pairs = 0;
    // The last byte is a lead byte that begins a character, or a CR.
    bool leadBefore = false;
    bool crBefore = false;

    void Byte(std::uint8_t b) {
        if (leadBefore && cp932::IsTrailByte(b)) {
            ++pairs;
            leadBefore = false;
            return;
        }
        if (crBefore && b == '\n') ++pairs;
        leadBefore = cp932::IsLeadByte(b);
        crBefore = b == '\r';
    }

    // Sixteen bytes times kBlocks at once, bit i of each mask standing for byte i. A run of
    // lead bytes begins with a character, since the byte before it ends one (no lead byte
    // does), and its bytes pair off from its start: each first byte of a pair takes the byte
    // after it, which within the run is always a trail byte too.
    void Bytes(std::uint64_t lead, std::uint64_t trail, std::uint64_t cr, std::uint64_t lf) {
        if (leadBefore && (trail & 1u) != 0) {
            ++pairs;
            lead &= ~std::uint64_t{1};
        }
        constexpr std::uint64_t kEven = 0x5555555555555555u;
        const std::uint64_t starts = lead & ~(lead << 1);
        // Adding a run's first bit clears the run: what the sum cleared is the runs begun there.
        const std::uint64_t fromEven = lead & ~(lead + (starts & kEven));
        const std::uint64_t fromOdd = lead & ~(lead + (starts & ~kEven));
        const std::uint64_t firsts = (fromEven & kEven) | (fromOdd & ~kEven);
        const std::uint64_t crLf = lf & ((cr << 1) | (crBefore ? 1u : 0u));
        pairs += BitCount64((firsts & (trail >> 1)) | crLf);
        leadBefore = (firsts >> 63) != 0;
        crBefore = (cr >> 63) != 0;
    }
};

// Counts the characters of [from, to), which begin and end on character boundaries, with a
// checkpoint at its start and then about every kCheckpointSpacing bytes.
PartCount CountPart(std::string_view text, std::int64_t from, std::int64_t to) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    PartCount part;
    PairCount count;
    std::int64_t p = from;
    while (p < to) {
        // A character that began before p and ends after it puts the checkpoint after it.
        const std::uint8_t b = bytes[p];
        const bool inside =
            (count.leadBefore && cp932::IsTrailByte(b)) || (count.crBefore && b == '\n');
        part.checkpoints.push_back(
            {Position(p + (inside ? 1 : 0)), CharOffset(p - from - count.pairs)});
        const std::int64_t stop = std::min(to, p + kCheckpointSpacing);
        for (; stop - p >= kStride; p += kStride) {
            std::uint64_t lead = 0, trail = 0, cr = 0, lf = 0;
            for (std::size_t i = 0; i < kBlocks; ++i) {
                const blocks::CharClassBits bits = blocks::CharClassBitsOf(
                    text.data() + p + static_cast<std::int64_t>(i * blocks::kSize));
                const auto at = static_cast<unsigned>(i * blocks::kSize);
                lead |= std::uint64_t{bits.lead} << at;
                trail |= std::uint64_t{bits.trail} << at;
                cr |= std::uint64_t{bits.cr} << at;
                lf |= std::uint64_t{bits.lf} << at;
            }
            count.Bytes(lead, trail, cr, lf);
        }
        for (; p < stop; ++p) count.Byte(bytes[p]);
    }
    part.count = to - from - count.pairs;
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
