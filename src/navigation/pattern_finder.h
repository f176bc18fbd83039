#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "navigation/line_pattern.h"
#include "viewer/document_text.h"

namespace velmora {

// A match of a pattern in a document: where it begins and how many bytes it covers.
struct PatternHit {
    Position start;
    std::int64_t length = 0;
};

// What PatternHitFinder::Next gives: the next hit; or that it looked through a stretch of the
// text without finding one and wants to be asked again from `resumeAt` (so that the caller can
// pump messages in between); or that the text holds no further hit.
struct PatternStep {
    enum Kind { kHit, kPending, kEnd } kind = kEnd;
    PatternHit hit;
    Position resumeAt;
    // Whether this call matched a stretch of lines, which takes up to the finder's budget.
    bool matched = false;
};

// The matches of a pattern in a text, line by line (LineMatcher), handed out in the order of
// the text; within a line each match is searched for from the end of the one before. The
// lines are taken a stretch at a time, each stretch cut into parts that threads of their own
// match at once, each with its own LineMatcher; a part stops when the stretch has taken
// `budget`, so that no call runs much longer than that, and the parts of the next stretches are
// cut to what the first part covered in that time. The budget and a line's time (kLineTime),
// the longest a part may go on past it, keep a call well below a tenth of a second. A pattern that
// plainly requires a literal has only the lines that hold it matched. The text must not change
// while the finder is used.
class PatternHitFinder {
  public:
    PatternHitFinder(const DocumentText& text, const LinePattern& pattern, unsigned threads = 0,
                     std::int64_t partSize = 4 << 20, std::size_t matchesPerPart = 1u << 16,
                     std::chrono::milliseconds budget = std::chrono::milliseconds(25));

    // The first hit that begins at or after `from`. `from` never goes back between two calls.
    PatternStep Next(Position from);

    // How many lines of the stretches looked through so far had their matching given up by
    // the retry limits or the clock.
    std::size_t LinesGivenUp() const { return givenUp_; }
    // About how long the search has waited for lines that it then gave up: the time of the
    // stretches in which lines were given up.
    std::chrono::milliseconds TimeOnLinesGivenUp() const { return timeGivenUp_; }

  private:
    // Finds the hits of a stretch that begins at `from`: a line start, or the end of a hit.
    void FindStretch(Position from);

    const DocumentText& text_;
    const LinePattern& pattern_;
    unsigned threads_;
    std::int64_t partSize_;
    std::int64_t largestPart_;
    std::size_t matchesPerPart_;
    std::chrono::milliseconds budget_;
    // Every hit that begins in [stretchFrom_, stretchTo_), in order; those before next_ are
    // used up. stretchTo_ is past the text's end once the last line has been matched.
    std::vector<PatternHit> hits_;
    std::size_t next_ = 0;
    Position stretchFrom_;
    Position stretchTo_;
    bool searched_ = false;
    std::size_t givenUp_ = 0;
    std::chrono::milliseconds timeGivenUp_{0};
};

// How long a search may wait for lines that it gives up before it gives up the rest of the
// text: a text of lines that all run away ends within a couple of seconds.
inline constexpr std::chrono::milliseconds kTimeForLinesGivenUp{1500};

// Whether any line of the text matches the pattern, for the narrowing of the file list.
// `givenUp` counts the lines whose matching the retry limits or the clock ended before a match
// was found; once they have taken kTimeForLinesGivenUp, the rest of the text is not matched
// and the lines given up tell that a match may stand there.
bool TextMatchesPattern(const DocumentText& text, const LinePattern& pattern, std::size_t& givenUp);

}  // namespace velmora
