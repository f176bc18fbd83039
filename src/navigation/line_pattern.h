#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "navigation/case_fold.h"
#include "viewer/byte_blocks.h"

// Regular expressions over code page 932 text, matched one line at a time: Oniguruma with its
// Shift_JIS encoding and its default (Ruby) syntax. No match begins or ends inside a
// double-byte character, `^` and `$` are the line's start and end, and an empty match is no
// match. Each line's matching is bounded by Oniguruma's retry limits and by a clock checked
// after every run of the pattern's repeats, so that a pattern that runs away on some line gives up
// on that line within kLineTime instead of hanging.
namespace velmora {

// How long one line's matching may take before it is given up.
inline constexpr std::chrono::milliseconds kLineTime{20};

struct OnigRegexHolder;

// For each byte value, whether a match may begin with it.
using FirstByteSet = std::array<bool, 256>;

// A compiled pattern. Immutable once made: one pattern serves several threads, each matching
// with a LineMatcher of its own.
class LinePattern {
  public:
    // The pattern `pattern` (code page 932 bytes), ignoring case as case_fold does when asked;
    // on failure Oniguruma's message for it, as UTF-8 display text.
    static std::variant<LinePattern, std::string> Compile(std::string_view pattern,
                                                          bool ignoreCase);

    // Literal bytes that every match holds, when the pattern plainly says so; empty when it
    // does not. A line without them holds no match.
    const std::string& RequiredLiteral() const { return literal_; }
    // The first place in [first, last) where the required literal may stand (with either case
    // of each letter when case is ignored), or nullptr; `first` when there is no literal.
    const char* FindLiteral(const char* first, const char* last) const;
    // Whether every match begins with one of a set of bytes that are no lead bytes, when
    // the pattern plainly says so; and the first of them in [first, last) that begins a
    // character, `first` being a character's start, or nullptr; `first` when there are none.
    bool HasFirstBytes() const { return hasFirstBytes_; }
    const char* FindFirstByte(const char* first, const char* last) const;
    bool IgnoresCase() const { return ignoreCase_; }
    const OnigRegexHolder& Regex() const { return *regex_; }
    // The pattern as the user wrote it, without the clock checks, for a reading that the
    // checks must not change.
    const OnigRegexHolder& WrittenRegex() const { return *written_; }
    // Whether runs of lines can be searched at once for the lines that may hold a match
    // (LineMatcher::FirstAmongLines).
    bool SearchesAmongLines() const { return overLines_ != nullptr; }
    // Whether each line's matching is bounded in time (kLineTime) as well as by the retry
    // limits: true unless the pattern holds what the clock checks cannot be put around.
    bool ClockChecked() const { return clockChecked_; }

  private:
    LinePattern() = default;

    std::shared_ptr<const OnigRegexHolder> regex_;
    std::shared_ptr<const OnigRegexHolder> written_;
    // The same pattern with CR taken as a line's end like LF, when a match in a line is one
    // among the lines as well.
    std::shared_ptr<const OnigRegexHolder> overLines_;
    friend class LineMatcher;
    std::string literal_;
    std::shared_ptr<const case_fold::FoldedKey> foldedLiteral_;
    FirstByteSet firstBytes_{};
    blocks::ByteRanges firstRanges_;
    bool hasFirstBytes_ = false;
    bool ignoreCase_ = false;
    bool clockChecked_ = false;
};

// A line match: its start and its length in bytes, counted from the line's start.
struct LineMatch {
    std::int64_t start = 0;
    std::int64_t length = 0;
};

// What matching a line from some place on gave.
enum class LineOutcome { kMatch, kNoMatch, kGaveUp };

// Matches one pattern against lines, on one thread: it holds Oniguruma's match state.
class LineMatcher {
  public:
    explicit LineMatcher(const LinePattern& pattern);
    ~LineMatcher();
    LineMatcher(const LineMatcher&) = delete;
    LineMatcher& operator=(const LineMatcher&) = delete;

    // The line to match next: its bytes, without the line break. The bytes must stay as they
    // are while the line is matched.
    void SetLine(std::string_view line);
    // The first match that begins at or after `from` (a byte offset into the line, on a
    // character boundary) and begins and ends on character boundaries; kGaveUp when the
    // retry limits ended the match first.
    LineOutcome Next(std::int64_t from, LineMatch& match);

    // For a pattern that SearchesAmongLines: where the first match begins in a run of whole
    // lines with CR LF between them, from `from` on. Every line that holds a match of its own
    // holds such a start or follows a line that does (a match found may also cross into the
    // next line: only the line's own matching tells). The run must hold no lead byte without
    // its trail byte.
    LineOutcome FirstAmongLines(std::string_view lines, std::int64_t from, std::int64_t& start);

  private:
    // Oniguruma's search of `regex` in `bytes` from `from` on, within the retry limits: the
    // match's start, ONIG_MISMATCH, or an error.
    int Search(const OnigRegexHolder& regex, std::string_view bytes, std::int64_t from);

    const LinePattern& pattern_;
    struct State;
    std::unique_ptr<State> state_;
    std::string_view line_;
    // A copy of the line in which each lead byte that has no trail byte after it is replaced by
    // a byte that stands alone, so that Oniguruma sees the characters the viewer shows; empty
    // when the line needs none.
    std::string mended_;
};

// Calls `each(match)` for every match of the line from `from` on, in order, each search going
// on from the end of the last match, until `each` returns false. Returns false when the retry
// limits ended the line's matching (the matches before stay reported), true otherwise.
template <class Each>
bool ForEachLineMatch(LineMatcher& matcher, std::string_view line, std::int64_t from, Each&& each) {
    matcher.SetLine(line);
    LineMatch match;
    for (;;) {
        const LineOutcome outcome = matcher.Next(from, match);
        if (outcome == LineOutcome::kGaveUp) return false;
        if (outcome == LineOutcome::kNoMatch) return true;
        if (!each(match)) return true;
        from = match.start + match.length;
    }
}

}  // namespace velmora
