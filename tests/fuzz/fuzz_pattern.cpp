// The regular-expression search and the search that ignores case, against readings written
// apart from them: each line's matches found by trying Oniguruma at every character boundary
// in turn, and the case-ignoring hits found by comparing character after character with a
// folding of its own. The threads, the stretches and the literal's prefilter must not change
// what is found.
#include <fuzzer/FuzzedDataProvider.h>
#include <oniguruma.h>

#include <chrono>
#include <optional>
#include <variant>

#include "fuzz_support.h"
#include "navigation/case_fold.h"
#include "navigation/hit_finder.h"
#include "navigation/line_pattern.h"
#include "navigation/line_pattern_regex.h"
#include "navigation/pattern_finder.h"
#include "navigation/search_stream.h"
#include "viewer/document_text.h"

using namespace velmora;

namespace {

using Matches = std::vector<std::pair<std::int64_t, std::int64_t>>;

// Lower case of one character (its bytes), by the rule: A-Z and Ａ-Ｚ only.
std::string ReferenceLower(std::string_view ch) {
    std::string lower(ch);
    const auto b0 = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1 && b0 >= 'A' && b0 <= 'Z') lower[0] = static_cast<char>(b0 + 32);
    if (ch.size() == 2 && b0 == 0x82) {
        const auto b1 = static_cast<unsigned char>(ch[1]);
        if (b1 >= 0x60 && b1 <= 0x79) lower[1] = static_cast<char>(b1 + 0x21);
    }
    return lower;
}

// The characters of `text`, by the pair rule.
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> chars;
    const std::vector<bool> boundary = fuzz::ReferenceBoundaries(text);
    std::size_t start = 0;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (!boundary[i]) continue;
        chars.push_back(text.substr(start, i - start));
        start = i;
    }
    return chars;
}

// Whether the characters at `at` in `text` fold to those of `key`.
bool FoldedAt(std::string_view text, std::size_t at, const std::vector<std::string_view>& key) {
    const std::vector<bool> boundary = fuzz::ReferenceBoundaries(text);
    if (!boundary[at]) return false;
    for (const std::string_view k : key) {
        if (at >= text.size()) return false;
        std::size_t next = at + 1;
        while (!boundary[next]) ++next;
        if (ReferenceLower(text.substr(at, next - at)) != ReferenceLower(k)) return false;
        at = next;
    }
    return true;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return lines;
        start = end + 2;
    }
}

// Every line's matches, tried at each character boundary in turn (a lead byte with no trail
// byte after it taken as a character of its own), each going on from the end of the last.
// Nothing when that takes more than a second: with no bound of its own, a pattern that
// runs away where the search finds no line to match would hold the target for minutes.
std::optional<Matches> ReferenceMatches(std::string_view text, const OnigRegex regex) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    Matches matches;
    OnigRegion* region = onig_region_new();
    std::int64_t lineStart = 0;
    for (const std::string_view line : Lines(text)) {
        const std::vector<bool> boundary = fuzz::ReferenceBoundaries(line);
        std::string mended(line);
        for (std::size_t i = 0; i < line.size(); ++i)
            if (boundary[i] && boundary[i + 1] &&
                fuzz::ReferenceLead(static_cast<unsigned char>(line[i])))
                mended[i] = '\x80';
        const auto* begin = reinterpret_cast<const OnigUChar*>(mended.data());
        for (std::size_t at = 0; at <= line.size();) {
            if (std::chrono::steady_clock::now() > deadline) {
                onig_region_free(region, 1);
                return std::nullopt;
            }
            const int r = boundary[at] ? onig_match(regex, begin, begin + mended.size(), begin + at,
                                                    region, ONIG_OPTION_NONE)
                                       : ONIG_MISMATCH;
            if (r > 0) {
                matches.emplace_back(lineStart + static_cast<std::int64_t>(at), r);
                at += static_cast<std::size_t>(r);
            } else {
                ++at;
            }
        }
        lineStart += static_cast<std::int64_t>(line.size()) + 2;
    }
    onig_region_free(region, 1);
    return matches;
}

Matches FinderMatches(const DocumentText& document, const LinePattern& pattern, unsigned threads,
                      std::int64_t partSize, std::size_t& givenUp) {
    PatternHitFinder finder(document, pattern, threads, partSize, 3);
    Matches matches;
    for (Position from(0);;) {
        const PatternStep step = finder.Next(from);
        if (step.kind == PatternStep::kEnd) break;
        if (step.kind == PatternStep::kPending) {
            from = step.resumeAt;
            continue;
        }
        matches.emplace_back(step.hit.start.get(), step.hit.length);
        from = step.hit.start + step.hit.length;
    }
    givenUp = finder.LinesGivenUp();
    return matches;
}

std::string Describe(const Matches& matches) {
    std::string out;
    for (const auto& [start, length] : matches)
        out += std::to_string(start) + "+" + std::to_string(length) + " ";
    return out;
}

bool HasMeta(std::string_view pattern) {
    return pattern.find_first_of("\\^$.|?*+()[]{}#") != std::string_view::npos;
}

void CheckPattern(const std::string& text, const std::string& pattern, bool ignoreCase,
                  unsigned threads, std::int64_t partSize) {
    // \G means where the search began, which trying every place in turn cannot tell.
    if (pattern.find("\\G") != std::string::npos) return;
    auto compiled = LinePattern::Compile(pattern, ignoreCase);
    if (!std::holds_alternative<LinePattern>(compiled)) return;
    const LinePattern& linePattern = std::get<LinePattern>(compiled);
    const DocumentText document{std::string_view(text)};
    std::size_t givenUp = 0;
    const Matches found = FinderMatches(document, linePattern, threads, partSize, givenUp);
    // A line given up on has no reading to compare with.
    if (givenUp > 0) return;
    // The pattern as written: the clock checks put into its repeats must change nothing.
    const std::optional<Matches> reference =
        ReferenceMatches(text, linePattern.WrittenRegex().regex);
    if (!reference) return;
    const Matches& expected = *reference;
    fuzz::Check(found == expected, "pattern matches", Describe(found) + "/ " + Describe(expected));
    for (const auto& [start, length] : found) {
        fuzz::Check(document.IsCharBoundary(Position(start)) &&
                        document.IsCharBoundary(Position(start + length)),
                    "a match on character boundaries");
    }
    // A pattern of plain characters ignoring case finds what the folding finds, each search
    // going on from the end of the last hit, within a line.
    if (!ignoreCase || HasMeta(pattern) || pattern.empty() ||
        pattern.find('\r') != std::string::npos || pattern.find('\n') != std::string::npos)
        return;
    const std::vector<std::string_view> key = Characters(pattern);
    Matches folded;
    std::int64_t lineStart = 0;
    for (const std::string_view line : Lines(text)) {
        for (std::size_t at = 0; at + pattern.size() <= line.size();) {
            if (FoldedAt(line, at, key)) {
                folded.emplace_back(lineStart + static_cast<std::int64_t>(at), pattern.size());
                at += pattern.size();
            } else {
                ++at;
            }
        }
        lineStart += static_cast<std::int64_t>(line.size()) + 2;
    }
    fuzz::Check(found == folded, "pattern of plain characters ignoring case",
                Describe(found) + "/ " + Describe(folded));
}

void CheckIgnoringCase(const std::string& text, const std::string& key, unsigned threads,
                       std::int64_t partSize) {
    const DocumentText document{std::string_view(text)};
    std::vector<std::int64_t> expected;
    const std::vector<std::string_view> keyChars = Characters(key);
    for (std::size_t at = 0; at + key.size() <= text.size();) {
        if (FoldedAt(text, at, keyChars)) {
            expected.push_back(static_cast<std::int64_t>(at));
            at += 2;
        } else {
            ++at;
        }
    }
    HitFinder finder(document, case_fold::FoldedKey(key), threads, partSize, 2);
    std::vector<std::int64_t> found;
    for (Position hit = finder.Next(Position(0)); hit != kNoPosition; hit = finder.Next(hit + 2))
        found.push_back(hit.get());
    fuzz::Check(found == expected, "hits ignoring case");
    StreamTextSearch stream(key, true);
    for (std::size_t at = 0; at < text.size(); at += 7)
        stream.Feed(std::string_view(text).substr(at, 7));
    fuzz::Check(stream.Finish() == !expected.empty(), "streamed search ignoring case");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool ignoreCase = input.ConsumeBool();
    const auto threads = input.ConsumeIntegralInRange<unsigned>(1, 3);
    const auto partSize = input.ConsumeIntegralInRange<std::int64_t>(1, 1024);
    // Long enough for the runaway patterns of the seeds.
    const std::string pattern = input.ConsumeRandomLengthString(48);
    const std::string text = fuzz::ReferenceNormalized(input.ConsumeRemainingBytesAsString());
    CheckPattern(text, pattern, ignoreCase, threads, partSize);
    if (!pattern.empty() && pattern.find('\0') == std::string::npos)
        CheckIgnoringCase(text, pattern, threads, partSize);
    return 0;
}
