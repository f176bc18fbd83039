#include "navigation/line_pattern.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "navigation/case_fold.h"
#include "navigation/line_pattern_regex.h"
#include "navigation/pattern_loops.h"
#include "viewer/byte_blocks.h"
#include "viewer/cp932.h"
#include "viewer/document_text.h"

namespace velmora {
namespace {

// Each match may retry this often (about 30 ms of runaway backtracking on one thread), and each
// search as often plus a few times per byte it covers, since a search that fails retries at
// every place it starts from; a line that needs more is given up. (A search is never cut into
// windows of start places: Oniguruma's search range also bounds where it looks for the literal
// it scans for, so a window would miss matches that begin inside it.)
constexpr unsigned long kRetryLimit = 1000000;
constexpr unsigned long kSearchRetriesPerByte = 16;
// The retry limits leave the work between two retries unbounded (a repeat may run over the
// whole line at each), so every repeat ends in the callout kClockCheck, which gives the line up
// once its matching has taken kLineTime. It looks at the clock every so many calls: fewer on a
// long line, where one run of a repeat may cover many bytes, so that about kBytesPerClockLook
// bytes' worth of repeating passes between two looks.
constexpr std::string_view kClockCheckName = "VELMORA_CLOCK";
constexpr std::string_view kClockCheck = "(*VELMORA_CLOCK)";
constexpr std::uint64_t kMostCallsPerClockLook = 1024;
constexpr std::uint64_t kBytesPerClockLook = 1 << 16;
// Stands for a lead byte that has no trail byte after it: Oniguruma takes it as a character
// of one byte, as the viewer shows such a lead byte.
constexpr char kLoneLeadStandIn = '\x80';

using Bytes = const OnigUChar*;

// The Shift_JIS encoding with case folding cut down to the ASCII and the full-width Latin
// letters; Oniguruma's own also folds Greek and Cyrillic.
int LatinCaseFold(OnigCaseFoldType, const OnigUChar** pp, const OnigUChar* end, OnigUChar* to) {
    const OnigUChar* p = *pp;
    const int length = std::min<int>(OnigEncodingSJIS.mbc_enc_len(p), static_cast<int>(end - p));
    if (length == 2) {
        to[0] = p[0];
        to[1] = case_fold::Lower(p[0], p[1]);
    } else {
        to[0] = case_fold::Lower(0, p[0]);
    }
    *pp += std::max(length, 1);
    return std::max(length, 1);
}

int LatinApplyAllCaseFold(OnigCaseFoldType, OnigApplyAllCaseFoldFunc f, void* arg) {
    for (const auto& [upper, lower] :
         {std::pair<OnigCodePoint, OnigCodePoint>{'A', 'a'}, {0x8260, 0x8281}}) {
        for (OnigCodePoint i = 0; i < 26; ++i) {
            OnigCodePoint to = lower + i;
            if (const int r = f(upper + i, &to, 1, arg); r != 0) return r;
            to = upper + i;
            if (const int r = f(lower + i, &to, 1, arg); r != 0) return r;
        }
    }
    return 0;
}

int LatinCaseFoldCodes(OnigCaseFoldType, const OnigUChar* p, const OnigUChar* end,
                       OnigCaseFoldCodeItem items[]) {
    const int length = std::min<int>(OnigEncodingSJIS.mbc_enc_len(p), static_cast<int>(end - p));
    const std::uint8_t lead = length == 2 ? p[0] : 0;
    const std::uint8_t byte = length == 2 ? p[1] : p[0];
    const std::uint8_t lower = case_fold::Lower(lead, byte);
    const std::uint8_t other = lower != byte ? lower : case_fold::Upper(lead, byte);
    if (other == byte) return 0;
    items[0].byte_len = length;
    items[0].code_len = 1;
    items[0].code[0] = length == 2 ? (OnigCodePoint{lead} << 8 | other) : other;
    return 1;
}

// A CR ends a line as an LF does, so that `^` and `$` hold at the lines' ends inside a run of
// lines that CR LF separates.
int CrOrLfIsNewline(const OnigUChar* p, const OnigUChar* end) {
    return p < end && (*p == '\n' || *p == '\r');
}

// The clock of one line's matching: when it must give up, set on the first look.
struct LineClock {
    std::uint64_t calls = 0;
    std::uint64_t callsPerLook = kMostCallsPerClockLook;
    std::chrono::milliseconds time = kLineTime;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // A clock for matching `bytes` within `time`.
    static LineClock For(std::size_t bytes, std::chrono::milliseconds time) {
        LineClock clock;
        clock.callsPerLook =
            std::clamp<std::uint64_t>(kBytesPerClockLook / (bytes + 1), 1, kMostCallsPerClockLook);
        clock.time = time;
        return clock;
    }
};

int LookAtTheClock(OnigCalloutArgs*, void* data) {
    // A match made without a LineMatcher has no clock.
    if (!data) return ONIG_CALLOUT_SUCCESS;
    auto& clock = *static_cast<LineClock*>(data);
    if (++clock.calls % clock.callsPerLook != 0) return ONIG_CALLOUT_SUCCESS;
    const auto now = std::chrono::steady_clock::now();
    if (!clock.deadline) {
        clock.deadline = now + clock.time;
        return ONIG_CALLOUT_SUCCESS;
    }
    return now < *clock.deadline ? ONIG_CALLOUT_SUCCESS : ONIGERR_RETRY_LIMIT_IN_MATCH_OVER;
}

struct Encodings {
    OnigEncodingType latinFolding;
    // The same two for a search over many lines at once.
    OnigEncodingType sjisOverLines;
    OnigEncodingType latinFoldingOverLines;
    Encodings() {
        latinFolding = OnigEncodingSJIS;
        latinFolding.mbc_case_fold = LatinCaseFold;
        latinFolding.apply_all_case_fold = LatinApplyAllCaseFold;
        latinFolding.get_case_fold_codes_by_str = LatinCaseFoldCodes;
        sjisOverLines = OnigEncodingSJIS;
        sjisOverLines.is_mbc_newline = CrOrLfIsNewline;
        latinFoldingOverLines = latinFolding;
        latinFoldingOverLines.is_mbc_newline = CrOrLfIsNewline;
        OnigEncoding all[] = {ONIG_ENCODING_SJIS, &latinFolding, &sjisOverLines,
                              &latinFoldingOverLines};
        onig_initialize(all, 4);
        onig_copy_syntax(&withClockChecks, ONIG_SYNTAX_RUBY);
        withClockChecks.op2 |= ONIG_SYN_OP2_ASTERISK_CALLOUT_NAME;
        auto* name =
            const_cast<OnigUChar*>(reinterpret_cast<const OnigUChar*>(kClockCheckName.data()));
        for (OnigEncoding encoding : all)
            clockChecks =
                clockChecks &&
                onig_set_callout_of_name(encoding, ONIG_CALLOUT_TYPE_SINGLE, name,
                                         name + kClockCheckName.size(), ONIG_CALLOUT_IN_PROGRESS,
                                         LookAtTheClock, nullptr, 0, nullptr, 0, nullptr) >= 0;
    }
    // Ruby's syntax with named callouts, for the patterns that kClockCheck was put into: a
    // pattern is first compiled as the user wrote it, in Ruby's syntax, which has none.
    OnigSyntaxType withClockChecks{};
    bool clockChecks = true;
};

// Whether a match of the pattern in a line is also one where the line stands among others,
// CR LF between them: nothing in it looks past the line's ends (a look-around, an option
// group, the anchors of the whole text or of a search, a word boundary).
bool MatchesTheSameAmongLines(std::string_view pattern) {
    if (pattern.find("(?") != std::string_view::npos) return false;
    for (std::size_t at = 0; at + 1 < pattern.size(); ++at) {
        if (pattern[at] != '\\') continue;
        if (std::string_view("AzZGbByYK").find(pattern[at + 1]) != std::string_view::npos)
            return false;
        ++at;
    }
    return true;
}

// Made once, on the first compile; read only from then on.
Encodings& TheEncodings() {
    static Encodings encodings;
    return encodings;
}

bool IsQuantifier(char c) { return c == '?' || c == '*' || c == '+'; }

// Where the group or class that begins at `at` ends (just past its closing bracket), taking
// escapes and nested brackets into account; npos when it does not end.
std::size_t SkipBracketed(std::string_view pattern, std::size_t at) {
    std::vector<char> closers;
    for (std::size_t i = at; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\\') {
            i += 2;
            continue;
        }
        const bool inClass = !closers.empty() && closers.back() == ']';
        if (c == '[') {
            closers.push_back(']');
            // A `]` first in a class, after a `^` or not, is one of its characters.
            if (pattern.substr(i + 1, 1) == "^") ++i;
            if (pattern.substr(i + 1, 1) == "]") ++i;
        } else if (c == '(' && !inClass) {
            closers.push_back(')');
        } else if (!closers.empty() && c == closers.back()) {
            closers.pop_back();
            if (closers.empty()) return i + 1;
        }
        i += static_cast<std::size_t>(cp932::CharLength(pattern, i));
    }
    return std::string_view::npos;
}

// The longest run of literal characters that stands in the pattern's top-level sequence: every
// match holds it. Empty when the pattern has an alternative, or no such run before anything
// the scan does not read (an escape, an option group such as (?i) that may change how what
// follows matches). A literal that a quantifier follows may be missing or repeated.
std::string LiteralEveryMatchHolds(std::string_view pattern) {
    if (pattern.find('|') != std::string_view::npos) return {};
    std::string longest;
    std::string run;
    const auto endRun = [&] {
        if (run.size() > longest.size()) longest = run;
        run.clear();
    };
    // Where the run's last character begins, while the token before is that character.
    constexpr std::size_t kNone = std::string::npos;
    std::size_t lastChar = kNone;
    for (std::size_t at = 0; at < pattern.size();) {
        const char c = pattern[at];
        const int length = cp932::CharLength(pattern, at);
        if (length == 2 || std::string_view("\\^$.?*+()[]{}").find(c) == std::string_view::npos) {
            lastChar = run.size();
            run.append(pattern.substr(at, static_cast<std::size_t>(length)));
            at += static_cast<std::size_t>(length);
            continue;
        }
        const std::size_t interval = IntervalLength(pattern.substr(at));
        if ((IsQuantifier(c) || interval > 0) && lastChar != kNone) run.resize(lastChar);
        lastChar = kNone;
        endRun();
        if (IsQuantifier(c) || c == '^' || c == '$' || c == '.') {
            ++at;
        } else if (interval > 0) {
            at += interval;
        } else if ((c == '(' && pattern.substr(at, 2) != "(?") || c == '[') {
            at = SkipBracketed(pattern, at);
            if (at == std::string_view::npos) break;
        } else {
            // An escape, an option or look-around group, a brace that is no interval, or a stray
            // bracket.
            break;
        }
    }
    endRun();
    return longest;
}

// The bytes that every match begins with, when the pattern plainly starts with a character or a
// class of characters (no escape, negation or nested class in it) that it needs at least once,
// and holds no alternative; none when it does not say so. A set that holds a lead byte, or the
// byte that stands in for a lone lead byte, is given up too: the search among those bytes
// would need to tell characters apart from far back, and would stop at most Japanese text.
FirstByteSet FirstBytesOfEveryMatch(std::string_view pattern, bool ignoreCase) {
    FirstByteSet bytes{};
    if (pattern.empty() || pattern.find('|') != std::string_view::npos) return {};
    const auto add = [&](std::uint8_t from, std::uint8_t to) {
        for (unsigned b = from; b <= to; ++b) {
            const auto byte = static_cast<std::uint8_t>(b);
            bytes[byte] = true;
            if (ignoreCase)
                bytes[case_fold::Lower(0, byte)] = bytes[case_fold::Upper(0, byte)] = true;
        }
    };
    // Whether the character at `at` can stand in a class as it is written.
    const auto plain = [&](std::size_t at) {
        return at < pattern.size() &&
               std::string_view("\\[]&").find(pattern[at]) == std::string_view::npos &&
               cp932::CharLength(pattern, at) == 1;
    };
    std::size_t at = 0;
    if (pattern[0] == '[') {
        if (pattern.substr(1, 1) == "^") return {};
        for (at = 1; at >= pattern.size() || pattern[at] != ']';) {
            if (!plain(at)) return {};
            const auto from = static_cast<std::uint8_t>(pattern[at]);
            std::uint8_t to = from;
            if (pattern.substr(at + 1, 1) == "-" && pattern.substr(at + 2, 1) != "]") {
                if (!plain(at + 2)) return {};
                to = static_cast<std::uint8_t>(pattern[at + 2]);
                if (to < from) return {};
                at += 2;
            }
            add(from, to);
            ++at;
        }
        if (at == 1) return {};
        ++at;
    } else {
        if (cp932::CharLength(pattern, 0) != 1 ||
            std::string_view("\\^$.?*+()[]{}").find(pattern[0]) != std::string_view::npos)
            return {};
        add(static_cast<std::uint8_t>(pattern[0]), static_cast<std::uint8_t>(pattern[0]));
        at = 1;
    }
    const std::string_view after = pattern.substr(at);
    if (after.starts_with('?') || after.starts_with('*')) return {};
    if (IntervalLength(after) > 0 && (after[1] == ',' || after[1] == '0')) return {};
    for (unsigned b = 0; b < bytes.size(); ++b)
        if (bytes[b] && (cp932::IsLeadByte(static_cast<std::uint8_t>(b)) ||
                         b == static_cast<std::uint8_t>(kLoneLeadStandIn)))
            return {};
    return bytes;
}

// The set as ranges of byte values for the block scan; none when it needs more than it holds.
blocks::ByteRanges RangesOf(const FirstByteSet& bytes) {
    blocks::ByteRanges ranges;
    for (unsigned b = 0; b < bytes.size();) {
        if (!bytes[b]) {
            ++b;
            continue;
        }
        unsigned end = b;
        while (end + 1 < bytes.size() && bytes[end + 1]) ++end;
        if (ranges.count == blocks::ByteRanges::kMost) return {};
        ranges.low[ranges.count] = static_cast<unsigned char>(b);
        ranges.span[ranges.count++] = static_cast<unsigned char>(end - b);
        b = end + 1;
    }
    return ranges;
}

}  // namespace

std::variant<LinePattern, std::string> LinePattern::Compile(std::string_view pattern,
                                                            bool ignoreCase) {
    Encodings& encodings = TheEncodings();
    auto holder = std::make_shared<OnigRegexHolder>();
    OnigErrorInfo info{};
    const auto* begin = reinterpret_cast<Bytes>(pattern.data());
    const OnigOptionType options =
        ONIG_OPTION_FIND_NOT_EMPTY | (ignoreCase ? ONIG_OPTION_IGNORECASE : 0);
    const int r = onig_new(&holder->regex, begin, begin + pattern.size(), options,
                           ignoreCase ? &encodings.latinFolding : ONIG_ENCODING_SJIS,
                           ONIG_SYNTAX_RUBY, &info);
    if (r != ONIG_NORMAL) {
        holder->regex = nullptr;
        OnigUChar message[ONIG_MAX_ERROR_MESSAGE_LEN] = {};
        onig_error_code_to_str(message, r, &info);
        // The message may quote the pattern's own bytes.
        return cp932::DecodeToUtf8(reinterpret_cast<const char*>(message));
    }
    LinePattern compiled;
    compiled.written_ = holder;
    compiled.regex_ = std::move(holder);
    // The pattern as matched: with the clock checks in its repeats where they can be put in.
    std::string_view matched = pattern;
    OnigSyntaxType* syntax = ONIG_SYNTAX_RUBY;
    const std::optional<std::string> checked =
        encodings.clockChecks ? WithLoopChecks(pattern, kClockCheck) : std::nullopt;
    const auto compile = [&](OnigEncoding encoding) -> std::shared_ptr<OnigRegexHolder> {
        auto regex = std::make_shared<OnigRegexHolder>();
        const auto* first = reinterpret_cast<Bytes>(matched.data());
        if (onig_new(&regex->regex, first, first + matched.size(), options, encoding, syntax,
                     &info) == ONIG_NORMAL)
            return regex;
        regex->regex = nullptr;
        return nullptr;
    };
    if (checked && *checked != pattern) {
        matched = *checked;
        syntax = &encodings.withClockChecks;
        if (auto regex = compile(ignoreCase ? &encodings.latinFolding : ONIG_ENCODING_SJIS)) {
            compiled.regex_ = std::move(regex);
            compiled.clockChecked_ = true;
        } else {
            matched = pattern;
            syntax = ONIG_SYNTAX_RUBY;
        }
    }
    if (MatchesTheSameAmongLines(pattern))
        compiled.overLines_ =
            compile(ignoreCase ? &encodings.latinFoldingOverLines : &encodings.sjisOverLines);
    compiled.literal_ = LiteralEveryMatchHolds(pattern);
    compiled.firstBytes_ = FirstBytesOfEveryMatch(pattern, ignoreCase);
    compiled.hasFirstBytes_ = std::find(compiled.firstBytes_.begin(), compiled.firstBytes_.end(),
                                        true) != compiled.firstBytes_.end();
    compiled.firstRanges_ = RangesOf(compiled.firstBytes_);
    if (ignoreCase && !compiled.literal_.empty())
        compiled.foldedLiteral_ = std::make_shared<const case_fold::FoldedKey>(compiled.literal_);
    compiled.ignoreCase_ = ignoreCase;
    return compiled;
}

const char* LinePattern::FindLiteral(const char* first, const char* last) const {
    if (literal_.empty()) return first;
    return foldedLiteral_ ? foldedLiteral_->FindCandidate(first, last)
                          : FindBytes(first, last, literal_);
}

const char* LinePattern::FindFirstByte(const char* first, const char* last) const {
    if (!hasFirstBytes_) return first;
    // A byte that is no lead byte ends a character, alone or as its trail byte: the lead bytes
    // between it and p pair up, the last one with p when they are odd in number.
    const auto beginsCharacter = [first](const char* p) {
        const char* run = p;
        while (run > first && cp932::IsLeadByte(static_cast<std::uint8_t>(run[-1]))) --run;
        return (p - run) % 2 == 0 || !cp932::IsTrailByte(static_cast<std::uint8_t>(*p));
    };
    const char* p = first;
    if (firstRanges_.count > 0)
        for (; last - p >= static_cast<std::ptrdiff_t>(blocks::kSize); p += blocks::kSize)
            for (unsigned bits = blocks::RangeBits(p, firstRanges_); bits != 0; bits &= bits - 1)
                if (const char* at = p + blocks::LowestBit(bits); beginsCharacter(at)) return at;
    for (; p < last; ++p)
        if (firstBytes_[static_cast<std::uint8_t>(*p)] && beginsCharacter(p)) return p;
    return nullptr;
}

struct LineMatcher::State {
    OnigRegion* region = onig_region_new();
    OnigMatchParam* param = onig_new_match_param();
    LineClock clock;
    State() {
        onig_initialize_match_param(param);
        onig_set_retry_limit_in_match_of_match_param(param, kRetryLimit);
        onig_set_callout_user_data_of_match_param(param, &clock);
    }
    ~State() {
        onig_free_match_param(param);
        onig_region_free(region, 1);
    }
};

LineMatcher::LineMatcher(const LinePattern& pattern)
    : pattern_(pattern), state_(std::make_unique<State>()) {}

LineMatcher::~LineMatcher() = default;

void LineMatcher::SetLine(std::string_view line) {
    state_->clock = LineClock::For(line.size(), kLineTime);
    line_ = line;
    mended_.clear();
    for (std::size_t at = 0; at < line.size();) {
        const int length = cp932::CharLength(line, at);
        if (length == 1 && cp932::IsLeadByte(static_cast<std::uint8_t>(line[at]))) {
            if (mended_.empty()) mended_ = line;
            mended_[at] = kLoneLeadStandIn;
        }
        at += static_cast<std::size_t>(length);
    }
    if (!mended_.empty()) line_ = mended_;
}

int LineMatcher::Search(const OnigRegexHolder& regex, std::string_view bytes, std::int64_t from) {
    const auto* begin = reinterpret_cast<Bytes>(bytes.data());
    const auto* end = begin + bytes.size();
    onig_set_retry_limit_in_search_of_match_param(
        state_->param,
        kRetryLimit + kSearchRetriesPerByte * static_cast<unsigned long>(end - (begin + from)));
    return onig_search_with_param(regex.regex, begin, end, begin + from, end, state_->region,
                                  ONIG_OPTION_NONE, state_->param);
}

LineOutcome LineMatcher::FirstAmongLines(std::string_view lines, std::int64_t from,
                                         std::int64_t& start) {
    state_->clock = {};
    const int r = Search(*pattern_.overLines_, lines, from);
    if (r == ONIG_MISMATCH) return LineOutcome::kNoMatch;
    if (r < 0) return LineOutcome::kGaveUp;
    start = r;
    return LineOutcome::kMatch;
}

LineOutcome LineMatcher::Next(std::int64_t from, LineMatch& match) {
    if (from > static_cast<std::int64_t>(line_.size())) return LineOutcome::kNoMatch;
    const int r = Search(pattern_.Regex(), line_, from);
    if (r == ONIG_MISMATCH) return LineOutcome::kNoMatch;
    if (r < 0) return LineOutcome::kGaveUp;
    match.start = state_->region->beg[0];
    match.length = state_->region->end[0] - state_->region->beg[0];
    return LineOutcome::kMatch;
}

}  // namespace velmora
