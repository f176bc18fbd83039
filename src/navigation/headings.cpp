#include "navigation/headings.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "viewer/byte_blocks.h"
#include "viewer/viewer.h"
#include "viewer/worker_threads.h"

namespace velmora {
namespace {

// A text has its headings found ahead by one thread per this many bytes, once that makes two.
constexpr std::int64_t kHeadingPartSize = std::int64_t{16} << 20;
// Each stretch of a large text's lines holds about this many bytes per thread.
constexpr std::int64_t kStretchBytesPerThread = std::int64_t{8} << 20;
// How many headings ahead of the one copied the copying asks for the bytes of one.
constexpr std::size_t kCopyAhead = 16;

// Calls `heading(line, start, end)` for each heading among the lines [first, last), at most
// `limit` times. Whether the first line follows a blank one is read from the line before it.
template <class OnHeading>
void WalkHeadings(const DocumentText& text, LineIndex first, LineIndex last, std::size_t limit,
                  OnHeading&& heading) {
    const auto blank = [&](LineIndex line) { return text.LineEnd(line) == text.LineStart(line); };
    bool pending = first == LineIndex(0) || blank(first - 1);
    std::size_t count = 0;
    for (LineIndex line = first; line < last && count < limit; ++line) {
        const Position start = text.LineStart(line);
        const Position end = text.LineEnd(line);
        if (end == start) {
            pending = true;
        } else if (pending) {
            heading(line, start, end);
            ++count;
            pending = false;
        }
    }
}

// Copies the bytes of the headings found, far apart in the text, asking for the next ones
// ahead so that the waits for memory overlap; no more than `budget` bytes.
void CopyHeadingBytes(const DocumentText& text, std::size_t budget, HeadingsFound& found) {
    std::size_t size = 0;
    std::size_t& copied = found.copied;
    for (; copied < found.lines.size(); ++copied) {
        const auto length = static_cast<std::size_t>(found.ends[copied] - found.starts[copied]);
        if (size + length > budget) break;
        size += length;
    }
    found.bytes.resize(size);
    const char* const bytes = text.Bytes().data();
    std::size_t at = 0;
    for (std::size_t i = 0; i < copied; ++i) {
        if (i + kCopyAhead < copied) blocks::Prefetch(bytes + found.starts[i + kCopyAhead].get());
        const auto length = static_cast<std::size_t>(found.ends[i] - found.starts[i]);
        std::memcpy(found.bytes.data() + at, bytes + found.starts[i].get(), length);
        at += length;
    }
}

}  // namespace

std::vector<HeadingsFound> FindHeadingsInParts(const DocumentText& text, LineIndex first, LineIndex last,
                                               std::size_t capacity, unsigned parts) {
    parts = std::max(parts, 1u);
    const std::int64_t lines = last - first;
    const auto firstLineOf = [&](std::size_t part) {
        return part == parts ? last : first + lines / parts * static_cast<std::int64_t>(part);
    };
    // First the headings of each part are counted, from the line index alone, so that only
    // those within the capacity are kept.
    std::vector<std::size_t> counts(parts);
    WorkerThreads(parts).Run(parts, [&](std::size_t part) {
        WalkHeadings(text, firstLineOf(part), firstLineOf(part + 1), capacity,
                     [&](LineIndex, Position, Position) { ++counts[part]; });
    });
    std::size_t before = 0;
    for (std::size_t& count : counts) {
        count = std::min(count, capacity - before);
        before += count;
    }
    std::vector<HeadingsFound> found(parts);
    WorkerThreads(parts).Run(parts, [&](std::size_t part) {
        HeadingsFound& own = found[part];
        own.lines.reserve(counts[part]);
        own.starts.reserve(counts[part]);
        own.ends.reserve(counts[part]);
        WalkHeadings(text, firstLineOf(part), firstLineOf(part + 1), counts[part],
                     [&](LineIndex line, Position start, Position end) {
                         own.lines.push_back(line);
                         own.starts.push_back(start);
                         own.ends.push_back(end);
                     });
        const Position begin = text.LineStart(firstLineOf(part));
        const Position end = firstLineOf(part + 1) == text.LineCount() ? text.End() : text.LineStart(firstLineOf(part + 1));
        CopyHeadingBytes(text, static_cast<std::size_t>(end - begin) / 8, own);
    });
    return found;
}

HeadingScanPlan HeadingScanPlanFor(const DocumentText& text) {
    const auto hardware = static_cast<std::int64_t>(std::max(1u, std::thread::hardware_concurrency()));
    const std::int64_t threads = std::min(text.Length() / kHeadingPartSize, hardware);
    if (threads < 2) return {};
    const std::int64_t lines = text.LineCount().get();
    const std::int64_t stretchBytes = threads * kStretchBytesPerThread;
    // The lines of about that many bytes, as the text's lines average.
    const auto stretchLines = static_cast<std::int64_t>(static_cast<double>(lines) * static_cast<double>(stretchBytes) /
                                                        static_cast<double>(text.Length()));
    return {static_cast<unsigned>(threads), std::max<std::int64_t>(stretchLines, threads)};
}

void JumpTo(Viewer& viewer, Position target) {
    viewer.SetSelStart(target + ScrollOvershoot);
    viewer.SetSelStart(target);
}

}  // namespace velmora
