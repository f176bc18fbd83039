#include "viewer/document_text.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>

#include "viewer/byte_blocks.h"
#include "viewer/cp932.h"
#include "viewer/worker_threads.h"


namespace velmora {

ByteBuffer::ByteBuffer(std::string_view bytes) {
    Reserve(bytes.size());
    if (!bytes.empty()) std::memcpy(data_.get(), bytes.data(), bytes.size());
    size_ = bytes.size();
}

void ByteBuffer::Reserve(std::size_t capacity) {
    if (capacity == capacity_ && data_) return;
    void* p = std::realloc(data_.get(), capacity == 0 ? 1 : capacity);
    if (!p) throw std::bad_alloc();
    (void)data_.release();
    data_.reset(static_cast<char*>(p));
    capacity_ = capacity;
    size_ = std::min(size_, capacity_);
}

void DocumentBytes::Append(std::string_view more) {
    if (more.empty()) return;
    const std::size_t size = view_.size();
    auto* buffer = storage_ ? std::get_if<ByteBuffer>(storage_.get()) : nullptr;
    // Only the copy whose view reaches the buffer's end may write behind it.
    const bool atEnd = buffer && buffer->Data() == view_.data() && buffer->Size() == size;
    const std::size_t needed = size + more.size();
    const std::size_t grown = needed + needed / 2;
    if (atEnd && buffer->Capacity() < needed && storage_.use_count() == 1) {
        // Nobody else views the bytes, so they may move (realloc remaps a large block).
        buffer->Reserve(grown);
    } else if (!atEnd || buffer->Capacity() < needed) {
        ByteBuffer larger;
        larger.Reserve(grown);
        if (size > 0) std::memcpy(larger.MutableData(), view_.data(), size);
        larger.SetSize(size);
        storage_ = std::make_shared<Storage>(std::move(larger));
        buffer = &std::get<ByteBuffer>(*storage_);
    }
    std::memcpy(buffer->MutableData() + size, more.data(), more.size());
    buffer->SetSize(needed);
    view_ = buffer->View();
}

void DocumentText::Append(std::string_view more) {
    const std::size_t at = Bytes().size();
    bytes_.Append(more);
    for (const char* cr = FindBytes(more.data(), more.data() + more.size(), "\r\n"); cr;
         cr = FindBytes(cr + 2, more.data() + more.size(), "\r\n"))
        lineStarts_.push_back(static_cast<std::uint32_t>(at + static_cast<std::size_t>(cr - more.data()) + 2));
}

DocumentText::DocumentText(std::string_view bytes) : DocumentText(DocumentBytes(ByteBuffer(bytes))) {}

DocumentText::DocumentText(DocumentBytes bytes) : bytes_(std::move(bytes)) { IndexLines(); }

// The loader's index keeps the room it reserved: the pages never written hold no memory, and
// shrinking would copy the whole index once more.
DocumentText::DocumentText(ByteBuffer bytes, LineStarts lineStarts)
    : bytes_(DocumentBytes(std::move(bytes))), lineStarts_(std::move(lineStarts)) {}

LineStarts JoinLineStarts(std::vector<LineStarts>& parts, bool withZero) {
    std::vector<std::size_t> at(parts.size());
    std::size_t total = withZero ? 1 : 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        at[i] = total;
        total += parts[i].size();
    }
    LineStarts joined;
    joined.resize(total);
    if (withZero) joined[0] = 0;
    WorkerThreads(static_cast<unsigned>(parts.size())).Run(parts.size(), [&](std::size_t i) {
        std::copy(parts[i].begin(), parts[i].end(),
                  joined.begin() + static_cast<std::ptrdiff_t>(at[i]));
        LineStarts().swap(parts[i]);
    });
    return joined;
}

namespace {

// A text from this size on is indexed in parts of about this size, each by a thread of its own.
constexpr std::size_t kPartSizeForThreads = std::size_t{4} << 20;

// Calls `lineAfter(lf + 1)` for every line that begins after an LF in [begin, end) of the text.
template <class LineAfter>
void ForEachLineIn(const char* base, std::size_t begin, std::size_t end, LineAfter lineAfter) {
    const auto atLf = [&](std::size_t lf) {
        if (lf > 0 && base[lf - 1] == '\r') lineAfter(static_cast<std::uint32_t>(lf + 1));
    };
    std::size_t i = begin;
    // Lines are short: testing sixteen bytes at a time beats a memchr call per line.
    for (; i + blocks::kSize <= end; i += blocks::kSize)
        for (unsigned lf = blocks::EqualBits(base + i, '\n'); lf != 0; lf &= lf - 1) atLf(i + blocks::LowestBit(lf));
    for (; i < end; ++i)
        if (base[i] == '\n') atLf(i);
}

}  // namespace

void DocumentText::IndexLines() {
    lineStarts_.clear();
    const char* base = Bytes().data();
    const std::size_t size = Bytes().size();
    const std::size_t parts =
        std::min<std::size_t>(size / kPartSizeForThreads + 1, std::max(1u, std::thread::hardware_concurrency()));
    if (parts == 1) {
        lineStarts_.push_back(0);
        ForEachLineIn(base, 0, size, [this](std::uint32_t start) { lineStarts_.push_back(start); });
        lineStarts_.shrink_to_fit();
        return;
    }
    // A repair's result is indexed while the window waits: the parts count their lines at once,
    // then write them at once where the counts put them.
    const auto begin = [&](std::size_t part) { return size / parts * part; };
    const auto end = [&](std::size_t part) { return part + 1 == parts ? size : size / parts * (part + 1); };
    std::vector<std::size_t> first(parts + 1, 1);
    WorkerThreads(static_cast<unsigned>(parts)).Run(parts, [&](std::size_t part) {
        std::size_t lines = 0;
        ForEachLineIn(base, begin(part), end(part), [&lines](std::uint32_t) { ++lines; });
        first[part + 1] = lines;
    });
    for (std::size_t part = 0; part < parts; ++part) first[part + 1] += first[part];
    lineStarts_.resize(first[parts]);
    lineStarts_[0] = 0;
    WorkerThreads(static_cast<unsigned>(parts)).Run(parts, [&](std::size_t part) {
        std::uint32_t* into = lineStarts_.data() + first[part];
        ForEachLineIn(base, begin(part), end(part), [&into](std::uint32_t start) { *into++ = start; });
    });
}

LineIndex DocumentText::LineOf(Position p) const {
    const auto at = static_cast<std::uint32_t>(std::clamp(p, Position(0), End()).get());
    // Searches ask for one position after another through the text: the answer is mostly the
    // last line or one a little further on, found by widening steps from there instead of a
    // binary search over the whole index, whose every step would miss the cache.
    auto first = lineStarts_.begin();
    auto last = lineStarts_.end();
    const auto hint = first + static_cast<std::ptrdiff_t>(lastLine_);
    if (hint < last && *hint <= at) {
        first = hint;
        for (std::ptrdiff_t step = 1; last - first > step; step *= 2) {
            if (first[step] > at) {
                last = first + step;
                break;
            }
            first += step;
        }
    }
    const auto it = std::upper_bound(first, last, at);
    lastLine_ = static_cast<std::size_t>(it - lineStarts_.begin()) - 1;
    return LineIndex(static_cast<std::int64_t>(lastLine_));
}

bool DocumentText::IsCharBoundary(Position p) const {
    if (p <= Position(0) || p >= End()) return p == Position(0) || p == End();
    const Position lineStart = LineStart(LineOf(p));
    // The last walk's end is a boundary too; walks that move forward through a long line go on
    // from there, so each byte of the line is walked over about once.
    const Position known = walkedTo_ >= lineStart && walkedTo_ <= p ? walkedTo_ : lineStart;
    const std::size_t boundary =
        cp932::BoundaryAtOrAfter(Bytes(), static_cast<std::size_t>(known.get()), static_cast<std::size_t>(p.get()));
    walkedTo_ = Position(static_cast<std::int64_t>(boundary));
    return walkedTo_ == p;
}

const char* FindBytes(const char* first, const char* last, std::string_view needle) {
    const auto n = needle.size();
    if (n == 0 || static_cast<std::size_t>(last - first) < n) return nullptr;
#if defined(__GLIBC__)
    if (n >= 4) return static_cast<const char*>(memmem(first, static_cast<std::size_t>(last - first), needle.data(), n));
#endif
    const char* limit = last - n + 1;
    for (const char* p = first; p < limit;) {
        p = static_cast<const char*>(std::memchr(p, needle[0], static_cast<std::size_t>(limit - p)));
        if (!p) return nullptr;
        if (std::memcmp(p + 1, needle.data() + 1, n - 1) == 0) return p;
        ++p;
    }
    return nullptr;
}

bool DocumentText::StartsAndEndsOnBoundaries(Position hit, std::int64_t length) const {
    // A byte that is never a trail byte always begins a character: no walk is needed for it,
    // which covers the line-break searches of the heading scan.
    if (cp932::IsTrailByte(At(hit)) && !IsCharBoundary(hit)) return false;
    return cp932::EndsOnBoundary(Bytes(), static_cast<std::size_t>(hit.get()), static_cast<std::size_t>(length));
}

Position DocumentText::Find(std::string_view pattern, Position start, std::int64_t length) const {
    const Position size = End();
    if (pattern.empty() || start > size) return kNoPosition;
    if (start < Position(0)) start = Position(0);
    // Compared with the room left, so that no range, however long, overflows.
    const Position end = length < 0 || length > size - start ? size : start + length;
    const auto patternLength = static_cast<std::int64_t>(pattern.size());
    const char* base = Bytes().data();
    Position from = start;
    while (end - from >= patternLength) {
        const char* found = FindBytes(base + from.get(), base + end.get(), pattern);
        if (!found) return kNoPosition;
        const Position hit(found - base);
        if (StartsAndEndsOnBoundaries(hit, patternLength)) return hit;
        from = hit + 1;
    }
    return kNoPosition;
}

std::string_view DocumentText::Slice(Position start, std::int64_t length) const {
    start = std::clamp(start, Position(0), End());
    length = std::clamp<std::int64_t>(length, 0, End() - start);
    return Bytes().substr(static_cast<std::size_t>(start.get()), static_cast<std::size_t>(length));
}

}  // namespace velmora
