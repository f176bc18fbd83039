#include "viewer/parallel_load.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/failure.h"
#include "viewer/byte_blocks.h"
#include "viewer/text_file.h"
#include "viewer/worker_threads.h"

namespace velmora {
namespace {

// A range is read in pieces of this size, each scanned while it is still in the cache.
constexpr std::size_t kPieceSize = 4u << 20;
// A text that needs changes is read again in smaller pieces into a buffer of each range's own:
// they stay in the cache until written, and the buffers of all the ranges stay small.
constexpr std::size_t kWritePieceSize = 1u << 20;

// A byte that is not NUL, or none.
constexpr int kNoByte = -1;

struct Range {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    // The first reading puts the bytes straight into the text's buffer at their offset. While
    // every byte read so far needs no change, the line starts inside the range are recorded.
    LineStarts lineStarts;
    // For a text that needs changes: the range's normalized length and line starts as if no CR
    // waited before it, measured up to `measured`, and its first and last byte that is not NUL.
    std::uint64_t measured = 0;
    std::uint64_t lengthAlone = 0;
    std::uint64_t linesAlone = 0;
    int first = kNoByte;
    int last = kNoByte;
    // Then: whether a CR before the range waits for its LF, and its length, line starts and
    // where they go in the normalized text and its line index.
    bool crBefore = false;
    std::uint64_t length = 0;
    std::uint64_t at = 0;
    std::uint64_t lines = 0;
    std::uint64_t lineAt = 0;
};

// Measures the normalized length and line starts of a range's bytes, piece after piece, as if
// no CR waited before the range: whether one did changes only what its first byte that is not
// NUL gives. Counts instead of writing: every byte that is not NUL stays, every LF and CR adds
// a byte and a line unless they are a pair (NULs between them aside), and a CR that ends the
// range waits for the next one's byte.
class RangeMeasure {
public:
    explicit RangeMeasure(Range& range) : range_(range) {}

    void Add(const char* bytes, std::size_t count) {
        const char* p = bytes;
        const char* const end = bytes + count;
        for (; end - p >= static_cast<std::ptrdiff_t>(blocks::kSize); p += blocks::kSize) {
            const blocks::BreakBits bits = blocks::BreakBitsOf(p);
            if (bits.nul != 0) {
                for (std::size_t i = 0; i < blocks::kSize; ++i) AddByte(p[i]);
                continue;
            }
            nonNul_ += blocks::kSize;
            breaks_ += blocks::BitCount(bits.lf | bits.cr);
            pairs_ += blocks::BitCount(bits.lf & ((bits.cr << 1) | (crLast_ ? 1u : 0u)));
            crLast_ = (bits.cr >> (blocks::kSize - 1)) != 0;
            SeeFirst(*p);
        }
        for (; p < end; ++p) AddByte(*p);
        range_.measured += count;
        const std::uint64_t waiting = crLast_ ? 1 : 0;
        range_.lengthAlone = nonNul_ + breaks_ - 2 * pairs_ - waiting;
        range_.linesAlone = breaks_ - pairs_ - waiting;
        const char* q = end;
        while (q > bytes && q[-1] == '\0') --q;
        if (q > bytes) range_.last = static_cast<unsigned char>(q[-1]);
    }

private:
    void AddByte(char c) {
        if (c == '\0') return;
        SeeFirst(c);
        nonNul_ += 1;
        if (c == '\n' || c == '\r') ++breaks_;
        if (c == '\n' && crLast_) ++pairs_;
        crLast_ = c == '\r';
    }
    void SeeFirst(char c) {
        if (range_.first == kNoByte) range_.first = static_cast<unsigned char>(c);
    }

    Range& range_;
    std::uint64_t nonNul_ = 0;
    // The CRs and LFs, and the pairs among them.
    std::uint64_t breaks_ = 0;
    std::uint64_t pairs_ = 0;
    // The last byte so far that is not NUL is a CR.
    bool crLast_ = false;
};

// Checks one piece of a range for bytes that need no change, carrying whether the byte before it
// was a CR, and records the line starts. False as soon as a byte needs a change.
bool ScanAsItStands(const char* piece, std::size_t size, std::uint64_t at, bool& crBefore,
                    LineStarts& lineStarts) {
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

std::size_t WritePieceSizeOf(const Range& range) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(kWritePieceSize, range.end - range.begin));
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

LineStarts JoinLineStartsOf(std::vector<Range>& ranges, bool withZero) {
    std::vector<LineStarts> parts;
    parts.reserve(ranges.size());
    for (Range& range : ranges) parts.push_back(std::move(range.lineStarts));
    return JoinLineStarts(parts, withZero);
}

}  // namespace

std::vector<std::uint64_t> EvenCuts(std::uint64_t size, unsigned ranges) {
    std::vector<std::uint64_t> cuts;
    for (unsigned i = 1; i < ranges; ++i) cuts.push_back(size / ranges * i);
    return cuts;
}

DocumentText ReadTextInRanges(const std::string& path, std::uint64_t size, const ReadAt& readAt,
                              const std::vector<std::uint64_t>& cuts, const LoadProgress& progress) {
    const auto fail = [&] { return FileUnreadFailure(path); };
    if (size > static_cast<std::uint64_t>(kMaxTextLength))
        throw FileOpenFailure(path, OpenRefusal::kTooLarge);
    if (size == 0) return DocumentText();
    std::vector<Range> ranges = RangesBetween(size, cuts);
    std::atomic<std::uint64_t> done = 0;
    const std::function<void()> report = [&] {
        if (progress) progress(done.load(), size);
    };
    const auto readExactly = [&](char* into, std::size_t count, std::uint64_t offset) {
        if (readAt(into, count, offset) != count) throw fail();
    };

    // First reading: straight into the text's buffer. While the bytes need no change the line
    // starts are recorded; once a range finds one that does, every range measures instead.
    ByteBuffer bytes;
    bytes.Reserve(size + 1);
    std::atomic<bool> needsChanges = false;
    {
        WorkerThreads workers(static_cast<unsigned>(ranges.size()));
        workers.Run(ranges.size(), [&](std::size_t i) {
            Range& range = ranges[i];
            range.measured = range.begin;
            range.lineStarts.reserve((range.end - range.begin) / 32 + 16);
            std::optional<RangeMeasure> measure;
            bool crBefore = false;
            for (std::uint64_t at = range.begin; at < range.end && !workers.Stopped(); at += kPieceSize) {
                const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kPieceSize, range.end - at));
                char* const into = bytes.MutableData() + at;
                readExactly(into, count, at);
                if (!measure) {
                    // An LF that begins a range pairs with a CR that ends the one before; that
                    // is checked once every range is read.
                    if (at == range.begin) crBefore = range.begin > 0 && into[0] == '\n';
                    if (!needsChanges && ScanAsItStands(into, count, at, crBefore, range.lineStarts)) {
                        done += count;
                        if (ranges.size() == 1) report();
                        continue;
                    }
                    needsChanges = true;
                    LineStarts().swap(range.lineStarts);
                    measure.emplace(range);
                    measure->Add(bytes.Data() + range.begin, static_cast<std::size_t>(at - range.begin));
                }
                measure->Add(into, count);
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
            LineStarts lineStarts = JoinLineStartsOf(ranges, true);
            return DocumentText(std::move(bytes), std::move(lineStarts));
        }
    }

    // The text needs changes. Ranges that were read whole before that was known are measured
    // from the buffer; then each is read again and written at its offset in the text.
    for (Range& range : ranges) LineStarts().swap(range.lineStarts);
    {
        WorkerThreads workers(static_cast<unsigned>(ranges.size()));
        workers.Run(ranges.size(), [&](std::size_t i) {
            Range& range = ranges[i];
            if (range.measured == range.end) return;
            RangeMeasure measure(range);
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
        range.lines = range.linesAlone + (&range == &ranges[0] ? 1 : 0);
        if (range.crBefore && range.first != kNoByte) {
            if (range.first == '\n') {
                --range.length;
            } else {
                ++range.length;
                ++range.lines;
            }
        }
        if (range.last != kNoByte) lastByte = range.last;
    }
    const bool finalLf = lastByte == '\r';
    std::uint64_t length = 0;
    std::uint64_t lines = 0;
    for (Range& range : ranges) {
        range.at = length;
        length += range.length;
        range.lineAt = lines;
        lines += range.lines;
    }
    if (finalLf) {
        ++length;
        ++lines;
    }
    if (length > static_cast<std::uint64_t>(kMaxTextLength))
        throw FileOpenFailure(path, OpenRefusal::kTooLarge);

    // The buffer is reused: the first reading has already put every page of it in place, on
    // all the ranges' threads at once.
    ByteBuffer& text = bytes;
    text.SetSize(0);
    text.Reserve(length);
    // Each range writes its line starts at their place in the index.
    LineStarts lineStarts;
    lineStarts.resize(static_cast<std::size_t>(lines));
    done = 0;
    {
        WorkerThreads workers(static_cast<unsigned>(ranges.size()));
        workers.Run(ranges.size(), [&](std::size_t i) {
            Range& range = ranges[i];
            LineBreakNormalizer normalizer(range.crBefore, i == 0);
            std::uint32_t* const startsEnd = lineStarts.data() + range.lineAt + range.lines;
            normalizer.WriteLineStartsTo(lineStarts.data() + range.lineAt, startsEnd);
            const auto piece = std::make_unique_for_overwrite<char[]>(WritePieceSizeOf(range));
            const auto scratch = std::make_unique_for_overwrite<char[]>(2 * WritePieceSizeOf(range));
            std::uint64_t written = 0;
            for (std::uint64_t at = range.begin; at < range.end && !workers.Stopped(); at += kWritePieceSize) {
                const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kWritePieceSize, range.end - at));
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
            // A file that changed since it was measured must not be taken either.
            const bool crAfter = i + 1 < ranges.size() ? ranges[i + 1].crBefore : finalLf;
            if (written != range.length || normalizer.PendingCr() != crAfter || !normalizer.LineStartsFit() ||
                normalizer.LineStartsEnd() != startsEnd)
                throw fail();
        }, report);
        report();
    }
    if (finalLf) {
        text.MutableData()[length - 1] = '\n';
        lineStarts.back() = static_cast<std::uint32_t>(length);
    }
    text.SetSize(length);
    return DocumentText(std::move(text), std::move(lineStarts));
}

}  // namespace velmora
