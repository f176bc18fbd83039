#include "navigation/pattern_finder.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "viewer/byte_blocks.h"
#include "viewer/cp932.h"
#include "viewer/worker_threads.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

// Parts are never cut below this many bytes.
constexpr std::int64_t kSmallestPart = 64 << 10;
// The bytes of a run of lines searched at once.
constexpr std::int64_t kLinesRunBytes = 64 << 10;
// A search by the first bytes of its matches gives way to the runs of lines once more than this
// many of the lines it matched held no hit, and more than one in kFruitlessShare of the lines
// walked.
constexpr std::int64_t kFruitlessBeforeRuns = 64;
constexpr std::int64_t kFruitlessShare = 16;
// How many lines a part walks between two looks at the clock.
constexpr std::int64_t kLinesPerClockLook = 64;

// The first line of [first, last) that ends at or after `p`, found from the line index.
LineIndex LineAtOrAfter(const DocumentText& text, LineIndex first, LineIndex last, Position p) {
    while (first < last) {
        const LineIndex middle = first + (last - first) / 2;
        if (text.LineEnd(middle) < p)
            first = middle + 1;
        else
            last = middle;
    }
    return first;
}

// Looks for the lines where a match may stand: those that hold the pattern's required literal,
// or else a byte that every match begins with; the other lines need no matching.
class CandidateScan {
  public:
    CandidateScan(const DocumentText& text, const LinePattern& pattern)
        : text_(text), pattern_(pattern) {}
    // Whether the scan passes over any line.
    bool Narrows() const { return !pattern_.RequiredLiteral().empty() || pattern_.HasFirstBytes(); }
    // The first line of [line, last) that may hold a match.
    LineIndex NextCandidate(LineIndex line, LineIndex last) const {
        if (!Narrows() || line >= last) return line;
        const char* const base = text_.Bytes().data();
        const char* const first = base + text_.LineStart(line).get();
        const char* const end = base + text_.LineEnd(last - 1).get();
        const char* const found = pattern_.RequiredLiteral().empty()
                                      ? pattern_.FindFirstByte(first, end)
                                      : pattern_.FindLiteral(first, end);
        if (!found) return last;
        return LineAtOrAfter(text_, line, last, Position(found - base));
    }

  private:
    const DocumentText& text_;
    const LinePattern& pattern_;
};

// What matching a run of lines gave.
struct LinesMatched {
    std::vector<PatternHit> hits;
    // Every hit that begins before this place is in `hits`.
    Position resumeAt;
    std::size_t givenUp = 0;
};

// Where a run of lines that ends before `last` ends: the next line's start, or past the text.
Position RunEnd(const DocumentText& text, LineIndex last) {
    return last < text.LineCount() ? text.LineStart(last) : text.End() + 1;
}

// Whether the bytes hold a lead byte that no trail byte follows. Such a lead byte ends a run of
// lead bytes that stands before a byte that is no trail byte (or the end), and the run is odd
// in length: its bytes pair up from its start, since every lead byte may also be a trail byte.
// The block scan finds the ends of such runs, and only there is the run measured.
bool HoldsLoneLead(std::string_view bytes) {
    const char* const first = bytes.data();
    const char* const last = first + bytes.size();
    const auto lead = [](const char* p) {
        return cp932::IsLeadByte(static_cast<std::uint8_t>(*p));
    };
    const auto alone = [&](const char* p) {
        const char* run = p;
        while (run > first && lead(run - 1)) --run;
        return (p - run) % 2 == 0;
    };
    const char* p = first;
    for (; last - p > static_cast<std::ptrdiff_t>(blocks::kSize); p += blocks::kSize) {
        const blocks::CharClassBits bits = blocks::CharClassBitsOf(p);
        const bool trailAfter = cp932::IsTrailByte(static_cast<std::uint8_t>(p[blocks::kSize]));
        const unsigned trailNext =
            (bits.trail >> 1) | (trailAfter ? 1u << (blocks::kSize - 1) : 0u);
        for (unsigned ends = bits.lead & ~trailNext; ends != 0; ends &= ends - 1)
            if (alone(p + blocks::LowestBit(ends))) return true;
    }
    for (; p < last; ++p)
        if (lead(p) && (p + 1 == last || !cp932::IsTrailByte(static_cast<std::uint8_t>(p[1]))) &&
            alone(p))
            return true;
    return false;
}

// Matches the lines [first, last) in order, the first from `offset` bytes into it, until
// `enough` says so after a line; no more than `cap` hits. Only the lines that the candidate scan
// finds are matched; a pattern without a required literal that SearchesAmongLines has runs of
// lines searched at once first instead, where the scan cannot narrow or narrows too little, and
// only the lines where a match may begin matched one by one.
template <class Enough>
LinesMatched MatchLines(const DocumentText& text, const LinePattern& pattern, LineIndex first,
                        std::int64_t offset, LineIndex last, std::size_t cap, Enough&& enough) {
    LinesMatched matched;
    matched.resumeAt = RunEnd(text, last);
    LineMatcher matcher(pattern);
    std::int64_t walked = 0;
    // Matches one line; true when the run ends after it.
    const auto matchLine = [&](LineIndex line) {
        const Position start = text.LineStart(line);
        const std::int64_t from = line == first ? offset : 0;
        const std::string_view bytes = text.Slice(start, text.LineEnd(line) - start);
        const std::size_t before = matched.hits.size();
        bool full = false;
        const bool whole = ForEachLineMatch(matcher, bytes, from, [&](const LineMatch& match) {
            matched.hits.push_back(PatternHit{start + match.start, match.length});
            full = matched.hits.size() >= cap;
            return !full;
        });
        if (full) {
            // The rest of the line is matched from the end of its last hit kept.
            const PatternHit& kept = matched.hits.back();
            matched.resumeAt = kept.start + kept.length;
            return true;
        }
        if (!whole) ++matched.givenUp;
        const bool look = ++walked % kLinesPerClockLook == 0 || !whole ||
                          matched.hits.size() != before || bytes.size() > (64u << 10);
        if (look && enough(matched)) {
            matched.resumeAt = RunEnd(text, line + 1);
            return true;
        }
        return false;
    };
    LineIndex line = first;
    if (offset > 0 && line < last) {
        if (matchLine(line)) return matched;
        ++line;
    }
    const CandidateScan candidates(text, pattern);
    const bool amongLines = pattern.SearchesAmongLines() && pattern.RequiredLiteral().empty();
    if (!amongLines || candidates.Narrows()) {
        std::int64_t fruitless = 0;
        for (line = candidates.NextCandidate(line, last); line < last;
             line = candidates.NextCandidate(line + 1, last)) {
            const std::size_t before = matched.hits.size();
            if (matchLine(line)) return matched;
            // Where the lines that may begin a match seldom do, Oniguruma's own search over
            // runs of lines costs less than matching each of them.
            if (amongLines && matched.hits.size() == before && ++fruitless > kFruitlessBeforeRuns &&
                fruitless * kFruitlessShare > line - first) {
                ++line;
                break;
            }
        }
    }
    while (line < last) {
        const Position runStart = text.LineStart(line);
        const LineIndex runEnd = std::min(
            last,
            std::max(line + 1, LineAtOrAfter(text, line, last, runStart + kLinesRunBytes) + 1));
        const std::string_view bytes = text.Slice(runStart, text.LineEnd(runEnd - 1) - runStart);
        // Where Oniguruma would read a lone lead byte and the next byte as one character, the
        // lines are matched one by one.
        LineIndex oneByOne = HoldsLoneLead(bytes) ? line : runEnd;
        for (std::int64_t from = 0; oneByOne == runEnd;) {
            std::int64_t start = 0;
            const LineOutcome outcome = matcher.FirstAmongLines(bytes, from, start);
            if (outcome == LineOutcome::kNoMatch) break;
            // Given up: the lines left are matched one by one, each within its own bounds.
            if (outcome == LineOutcome::kGaveUp) {
                oneByOne = LineAtOrAfter(text, line, runEnd, runStart + from);
                break;
            }
            const LineIndex candidate = LineAtOrAfter(text, line, runEnd, runStart + start);
            if (matchLine(candidate)) return matched;
            if (candidate + 1 >= runEnd) break;
            from = text.LineStart(candidate + 1) - runStart;
        }
        for (LineIndex rest = oneByOne; rest < runEnd; ++rest)
            if (matchLine(rest)) return matched;
        line = runEnd;
        if (enough(matched)) {
            matched.resumeAt = RunEnd(text, line);
            return matched;
        }
    }
    return matched;
}

}  // namespace

PatternHitFinder::PatternHitFinder(const DocumentText& text, const LinePattern& pattern,
                                   unsigned threads, std::int64_t partSize,
                                   std::size_t matchesPerPart, std::chrono::milliseconds budget)
    : text_(text),
      pattern_(pattern),
      threads_(threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency())),
      partSize_(std::max<std::int64_t>(partSize, 1)),
      largestPart_(partSize_),
      matchesPerPart_(std::max<std::size_t>(matchesPerPart, 1)),
      budget_(budget) {}

PatternStep PatternHitFinder::Next(Position from) {
    from = std::max(from, Position(0));
    if (from > text_.End()) return {};
    const bool matched = !searched_ || from >= stretchTo_;
    if (matched) {
        FindStretch(from);
        searched_ = true;
    }
    while (next_ < hits_.size() && hits_[next_].start < from) ++next_;
    if (next_ < hits_.size())
        return PatternStep{PatternStep::kHit, hits_[next_++], Position(0), matched};
    if (stretchTo_ > text_.End()) return PatternStep{PatternStep::kEnd, {}, Position(0), matched};
    return PatternStep{PatternStep::kPending, {}, stretchTo_, matched};
}

void PatternHitFinder::FindStretch(Position from) {
    const LineIndex lines = text_.LineCount();
    const LineIndex first = text_.LineOf(from);
    // Each part begins at the first line that ends at or after its share of the bytes.
    std::vector<LineIndex> bounds{first};
    for (unsigned part = 1; part < threads_; ++part) {
        const Position share = from + partSize_ * part;
        if (share >= text_.End()) break;
        const LineIndex begin =
            std::max(LineAtOrAfter(text_, first, lines, share), bounds.back() + 1);
        if (begin >= lines) break;
        bounds.push_back(begin);
    }
    const Position limit = from + partSize_ * static_cast<std::int64_t>(bounds.size());
    bounds.push_back(
        std::min(lines, std::max(LineAtOrAfter(text_, first, lines, limit), bounds.back() + 1)));
    const std::size_t parts = bounds.size() - 1;
    std::vector<LinesMatched> found(parts);
    const Clock::time_point started = Clock::now();
    const Clock::time_point deadline = started + budget_;
    WorkerThreads(static_cast<unsigned>(parts)).Run(parts, [&](std::size_t part) {
        const std::int64_t offset = part == 0 ? from - text_.LineStart(first) : 0;
        found[part] =
            MatchLines(text_, pattern_, bounds[part], offset, bounds[part + 1], matchesPerPart_,
                       [&](const LinesMatched&) { return Clock::now() >= deadline; });
    });
    hits_.clear();
    next_ = 0;
    stretchFrom_ = from;
    bool whole = true;
    std::size_t slowest = 0;
    for (std::size_t part = 0; part < parts && whole; ++part) {
        hits_.insert(hits_.end(), found[part].hits.begin(), found[part].hits.end());
        givenUp_ += found[part].givenUp;
        slowest = std::max(slowest, found[part].givenUp);
        stretchTo_ = found[part].resumeAt;
        // The parts after one that stopped early are thrown away: their hits come later.
        whole = stretchTo_ >= RunEnd(text_, bounds[part + 1]);
    }
    // A stretch that gave lines up spent its time mostly waiting for them.
    if (slowest > 0)
        timeGivenUp_ +=
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    // Parts that stop early waste the work of the parts after them: the next parts are cut to
    // about what the first one covered, and grow again while they end in time.
    if (found[0].resumeAt < RunEnd(text_, bounds[1]))
        partSize_ = std::max<std::int64_t>((found[0].resumeAt - from) * 3 / 4,
                                           std::min(kSmallestPart, largestPart_));
    else if (whole)
        partSize_ = std::min(partSize_ * 2, largestPart_);
}

bool TextMatchesPattern(const DocumentText& text, const LinePattern& pattern,
                        std::size_t& givenUp) {
    const LinesMatched matched =
        MatchLines(text, pattern, LineIndex(0), 0, text.LineCount(), 1, [](const LinesMatched& so) {
            return kLineTime * static_cast<std::int64_t>(so.givenUp) >= kTimeForLinesGivenUp;
        });
    givenUp += matched.givenUp;
    return !matched.hits.empty();
}

}  // namespace velmora
