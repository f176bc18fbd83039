#include "viewer/parallel_load.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "platform/failure.h"
#include "viewer/byte_blocks.h"
#include "viewer/text_file.h"
#include "viewer/worker_threads.h"

namespace velmora {
namespace {

// A range is read in pieces of this size, each scanned while it is still in the cache.
constexpr std::size_t kPieceSize = 4u << 20;

// A byte that is not NUL, or none.
constexpr int kNoByte = -1;

struct Range {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    // The first reading puts the bytes straight into the text's buffer as long as no range has
    // found one that needs a change: [begin, buffered) stands there. While every byte read so
    // far needs no change, the line starts inside the range are recorded.
    std::uint64_t buffered = 0;
    bool asItStands = true;
    std::vector<std::uint32_t> lineStarts;
    // For a text that needs changes: the range's normalized length as if no CR waited before
    // it, measured up to `measured`, and its first and last byte that is not NUL.
    std::uint64_t measured = 0;
    std::uint64_t lengthAlone = 0;
    int first = kNoByte;
    int last = kNoByte;
    // Then: whether a CR before the range waits for its LF, and its length and offset in the
    // normalized text.
    bool crBefore = false;
    std::uint64_t length = 0;
    std::uint64_t at = 0;
};

// Measures the normalized length of a range's bytes, piece after piece, as if no CR waited
// before the range: whether one did changes only what its first byte that is not NUL gives.
class RangeMeasure {
public:
    RangeMeasure(Range& range, std::size_t pieceSize)
        : range_(range), scratch_(std::make_unique_for_overwrite<char[]>(2 * pieceSize)) {}

    void Add(const char* bytes, std::size_t count) {
        const char* const end = normalizer_.FeedTo({bytes, count}, scratch_.get(), 0);
        range_.lengthAlone += static_cast<std::uint64_t>(end - scratch_.get());
        normalizer_.DropLineStarts();
        range_.measured += count;
        const char* p = bytes;
        while (p < bytes + count && *p == '\0') ++p;
        if (p == bytes + count) return;
        if (range_.first == kNoByte) range_.first = static_cast<unsigned char>(*p);
        const char* q = bytes + count;
        while (q[-1] == '\0') --q;
        range_.last = static_cast<unsigned char>(q[-1]);
    }

private:
    Range& range_;
    LineBreakNormalizer normalizer_{false, false};
    std::unique_ptr<char[]> scratch_;
};

// Checks one piece of a range for bytes that need no change, carrying whether the byte before it
// was a CR, and records the line starts. False as soon as a byte needs a change.
bool ScanAsItStands(const char* piece, std::size_t size, std::uint64_t at, bool& crBefore,
                    std::vector<std::uint32_t>& lineStarts) {
    const char* p = piece;
    const char* const end = piece + size;
    for (; end - p >= static_cast<std::ptrdiff_t>(blocks::kSize); p += blocks::kSize) {
        const blocks::BreakBits bits = blocks::BreakBitsOf(p);
        if (!blocks::OnlyCrLfPairs(bits, crBefore)) return false;
        const auto blockAt = static_cast<std::uint32_t>(at + static_cast<std::uint64_t>(p - piece));
        for (unsigned lf = bits.lf; lf != 0; lf &= lf - 1) lineStarts.push_back(blockAt + blocks::LowestBit(lf) + 1);
        crBefore = (bits.cr >> (blocks::kSize - 1)) != 0;
    }
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '\0' || (c == '\n') != crBefore) return false;
        if (c == '\n') lineStarts.push_back(static_cast<std::uint32_t>(at + static_cast<std::uint64_t>(p - piece) + 1));
        crBefore = c == '\r';
    }
    return true;
}

std::size_t PieceSizeOf(const Range& range) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(kPieceSize, range.end - range.begin));
}

std::vector<Range> RangesBetween(std::uint64_t size, const std::vector<std::uint64_t>& cuts) {
    std::vector<Range> ranges;
    std::uint64_t begin = 0;
    for (std::uint64_t cut : cuts) {
        cut = std::min(cut, size);
        if (cut <= begin) continue;
        ranges.emplace_back().begin = begin;
        ranges.back().end = cut;
        begin = cut;
    }
    if (begin < size) {
        ranges.emplace_back().begin = begin;
        ranges.back().end = size;
    }
    return ranges;
}

std::vector<std::uint32_t> JoinLineStarts(std::vector<Range>& ranges, bool withZero) {
    std::size_t total = withZero ? 1 : 0;
    for (const Range& range : ranges) total += range.lineStarts.size();
    std::vector<std::uint32_t> lineStarts;
    lineStarts.reserve(total);
    if (withZero) lineStarts.push_back(0);
    for (Range& range : ranges) {
        lineStarts.insert(lineStarts.end(), range.lineStarts.begin(), range.lineStarts.end());
        std::vector<std::uint32_t>().swap(range.lineStarts);
    }
    return lineStarts;
}

}  // namespace

std::vector<std::uint64_t> EvenCuts(std::uint64_t size, unsigned ranges) {
    std::vector<std::uint64_t> cuts;
    for (unsigned i = 1; i < ranges; ++i) cuts.push_back(size / ranges * i);
    return cuts;
}

DocumentText ReadTextInRanges(const std::string& path, std::uint64_t size, const ReadAt& readAt,
                              const std::vector<std::uint64_t>& cuts, const LoadProgress& progress) {
    const auto fail = [&] { return Failure(CannotOpenFileMessage(path)); };
    if (size > static_cast<std::uint64_t>(kMaxTextLength)) throw fail();
    if (size == 0) return DocumentText();
    std::vector<Range> ranges = RangesBetween(size, cuts);
    std::atomic<std::uint64_t> done = 0;
    const std::function<void()> report = [&] {
        if (progress) progress(done.load(), size);
    };
    const auto readExactly = [&](char* into, std::size_t count, std::uint64_t offset) {
        if (readAt(into, count, offset) != count) throw fail();
    };

    // First reading: straight into the text's buffer while the bytes need no change. Once a
    // range finds one that does, every range goes on measuring instead.
    ByteBuffer bytes;
    bytes.Reserve(size + 1);
    std::atomic<bool> needsChanges = false;
    {
        WorkerThreads workers(static_cast<unsigned>(ranges.size()));
        workers.Run(ranges.size(), [&](std::size_t i) {
            Range& range = ranges[i];
            range.buffered = range.measured = range.begin;
            range.lineStarts.reserve((range.end - range.begin) / 32 + 16);
            std::unique_ptr<RangeMeasure> measure;
            std::unique_ptr<char[]> piece;
            bool crBefore = false;
            for (std::uint64_t at = range.begin; at < range.end && !workers.Stopped(); at += kPieceSize) {
                const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kPieceSize, range.end - at));
                if (!needsChanges) {
                    char* const into = bytes.MutableData() + at;
                    readExactly(into, count, at);
                    range.buffered = at + count;
                    // An LF that begins a range pairs with a CR that ends the one before; that
                    // is checked once every range is read.
                    if (at == range.begin) crBefore = range.begin > 0 && into[0] == '\n';
                    if (!ScanAsItStands(into, count, at, crBefore, range.lineStarts)) needsChanges = true;
                    if (needsChanges) {
                        measure = std::make_unique<RangeMeasure>(range, PieceSizeOf(range));
                        measure->Add(bytes.Data() + range.begin, static_cast<std::size_t>(range.buffered - range.begin));
                    }
                } else {
                    if (!measure) {
                        measure = std::make_unique<RangeMeasure>(range, PieceSizeOf(range));
                        measure->Add(bytes.Data() + range.begin, static_cast<std::size_t>(range.buffered - range.begin));
                    }
                    if (!piece) piece = std::make_unique_for_overwrite<char[]>(PieceSizeOf(range));
                    readExactly(piece.get(), count, at);
                    measure->Add(piece.get(), count);
                }
                done += count;
                if (ranges.size() == 1) report();
            }
        }, report);
        report();
    }
    const char* const raw = bytes.Data();
    if (!needsChanges) {
        // Every range is in the buffer as it stands; the text needs no change when the breaks
        // at the cuts pair up and the text does not end with a lone CR.
        bool asItStands = raw[size - 1] != '\r';
        for (std::size_t i = 1; i < ranges.size() && asItStands; ++i)
            asItStands = (raw[ranges[i].begin - 1] == '\r') == (raw[ranges[i].begin] == '\n');
        if (asItStands) {
            bytes.SetSize(size);
            std::vector<std::uint32_t> lineStarts = JoinLineStarts(ranges, true);
            return DocumentText(std::move(bytes), std::move(lineStarts));
        }
    }

    // The text needs changes. Ranges that were read whole before that was known are measured
    // from the buffer; then each is read again and written at its offset in the text.
    for (Range& range : ranges) std::vector<std::uint32_t>().swap(range.lineStarts);
    {
        WorkerThreads workers(static_cast<unsigned>(ranges.size()));
        workers.Run(ranges.size(), [&](std::size_t i) {
            Range& range = ranges[i];
            if (range.measured == range.end) return;
            RangeMeasure measure(range, PieceSizeOf(range));
            for (std::uint64_t at = range.begin; at < range.end && !workers.Stopped(); at += kPieceSize)
                measure.Add(raw + at, static_cast<std::size_t>(std::min<std::uint64_t>(kPieceSize, range.end - at)));
        }, report);
        report();
    }
    int lastByte = kNoByte;
    for (Range& range : ranges) {
        if (range.measured != range.end) throw fail();
        range.crBefore = lastByte == '\r';
        range.length = range.lengthAlone;
        // A waiting CR takes an LF that begins the range as its own, and otherwise gets one.
        if (range.crBefore && range.first != kNoByte) range.first == '\n' ? --range.length : ++range.length;
        if (range.last != kNoByte) lastByte = range.last;
    }
    const bool finalLf = lastByte == '\r';
    std::uint64_t length = 0;
    for (Range& range : ranges) {
        range.at = length;
        length += range.length;
    }
    if (finalLf) ++length;
    if (length > static_cast<std::uint64_t>(kMaxTextLength)) throw fail();

    // The buffer is reused: its pages already written need no fresh zeroing.
    ByteBuffer& text = bytes;
    text.SetSize(0);
    text.Reserve(length);
    done = 0;
    {
        WorkerThreads workers(static_cast<unsigned>(ranges.size()));
        workers.Run(ranges.size(), [&](std::size_t i) {
            Range& range = ranges[i];
            LineBreakNormalizer normalizer(range.crBefore, i == 0);
            const auto piece = std::make_unique_for_overwrite<char[]>(PieceSizeOf(range));
            const auto scratch = std::make_unique_for_overwrite<char[]>(2 * PieceSizeOf(range));
            std::uint64_t written = 0;
            for (std::uint64_t at = range.begin; at < range.end && !workers.Stopped(); at += kPieceSize) {
                const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kPieceSize, range.end - at));
                readExactly(piece.get(), count, at);
                char* const dst = text.MutableData() + range.at + written;
                const std::uint64_t offset = range.at + written;
                // Straight into the text while even the worst case fits the range's room; a file
                // that changed since it was measured must not write past it.
                if (written + 2 * count <= range.length) {
                    written += static_cast<std::uint64_t>(normalizer.FeedTo({piece.get(), count}, dst, offset) - dst);
                } else {
                    const char* const end = normalizer.FeedTo({piece.get(), count}, scratch.get(), offset);
                    const auto produced = static_cast<std::uint64_t>(end - scratch.get());
                    if (written + produced > range.length) throw fail();
                    std::memcpy(dst, scratch.get(), produced);
                    written += produced;
                }
                done += count;
                if (ranges.size() == 1) report();
            }
            if (workers.Stopped()) return;
            const bool crAfter = i + 1 < ranges.size() ? ranges[i + 1].crBefore : finalLf;
            if (written != range.length || normalizer.PendingCr() != crAfter) throw fail();
            range.lineStarts = normalizer.TakeLineStarts();
        }, report);
        report();
    }
    std::vector<std::uint32_t> lineStarts = JoinLineStarts(ranges, false);
    if (finalLf) {
        text.MutableData()[length - 1] = '\n';
        lineStarts.push_back(static_cast<std::uint32_t>(length));
    }
    text.SetSize(length);
    return DocumentText(std::move(text), std::move(lineStarts));
}

}  // namespace velmora
