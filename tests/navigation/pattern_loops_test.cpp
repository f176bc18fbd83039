/*
 * Checks how a clock check is woven into a regular expression so that a runaway match can be
 * stopped. The first test compares the rewritten pattern text, the second shows that patterns
 * compiled with the checks match just what WrittenMatches gives, and the third times matches that
 * have to be given up. Patterns and lines are code page 932 bytes, so a trail byte that looks like
 * ASCII must not be taken for syntax.
 */
#include "navigation/pattern_loops.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "navigation/line_pattern.h"
#include "navigation/written_matches.h"
#include "viewer/cp932.h"

namespace velmora {
namespace {

// The result is dereferenced without a check, so pass only text that code page 932 can hold.
std::string Sjis(const std::string& utf8) { return *cp932::EncodeUtf8(utf8); }

TEST(WithLoopChecks, PutsTheCheckAfterEveryRepeatAndBeforeEveryCall) {
    // The second string is the expected rewrite; nullopt stands for a pattern that is refused
    // rather than rewritten. Stacked quantifiers get one check after the last, so a** becomes
    // a**(*C). A call is checked from the front because (?<n>a|\g<n>b) can recurse without a
    // repeat; where a call follows a repeat, the two checks stand side by side.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"abc", "abc"},
        {"a*", "a*(*C)"},
        {"ab+c", "ab+(*C)c"},
        {"(ab)*?x", "(ab)*?(*C)x"},
        {"a*+b", "a*+(*C)b"},
        {"a**", "a**(*C)"},
        // An optional atom repeats nothing.
        {"a?b??", "a?b??"},
        {"a?*", "a?*(*C)"},
        {"[a-z]{2,3}", "[a-z]{2,3}(*C)"},
        {"a{,2}b{3}", "a{,2}(*C)b{3}(*C)"},
        // A brace that is no interval is a character of its own.
        {"a{x}", "a{x}"},
        {"a{1,2,3}", "a{1,2,3}"},
        {"\\d+\\x{41}*\\x41+", "\\d+(*C)\\x{41}*(*C)\\x41+(*C)"},
        {"\\p{Alpha}+\\k<n>*", "\\p{Alpha}+(*C)\\k<n>*(*C)"},
        {"\\1+\\0*", "\\1+(*C)\\0*(*C)"},
        {"\\*+\\{2}", "\\*+(*C)\\{2}"},  // an escaped brace begins no interval
        {Sjis("漢字*"), Sjis("漢字*(*C)")},
        {Sjis("\\字+"), Sjis("\\字+(*C)")},
        {"[]a*]*[^]b]+", "[]a*]*(*C)[^]b]+(*C)"},
        {"[[:alpha:]&&[^x+]]+", "[[:alpha:]&&[^x+]]+(*C)"},
        {"[\\]*]+", "[\\]*]+(*C)"},
        {"a|b*|(c)", "a|b*(*C)|(c)"},
        {"^a*$", "^a*(*C)$"},
        {"(?i)a+", "(?i)a+(*C)"},
        {"(?i:a)+(?-i)b", "(?i:a)+(*C)(?-i)b"},
        {"(?:a|b)+(?=c*)(?!d+)(?>e*)", "(?:a|b)+(*C)(?=c*(*C))(?!d+(*C))(?>e*(*C))"},
        {"(?<n>a|\\g<n>b)", "(?<n>a|(*C)\\g<n>b)"},
        {"(?'n'a)+\\g'n'", "(?'n'a)+(*C)(*C)\\g'n'"},
        // Nothing inside a look-behind.
        {"(?<=a+)b*(?<!c{2})", "(?<=a+)b*(*C)(?<!c{2})"},
        {"(?#note)a*", std::nullopt},
        {"(?x)a b*", std::nullopt},
        {"(?ix:a)", std::nullopt},
        {"\\12*", std::nullopt},
        {"\\cA+", std::nullopt},
        {"(a", std::nullopt},
        {"a)", std::nullopt},
        {"[a", std::nullopt},
    };
    for (const auto& [pattern, expected] : cases)
        EXPECT_EQ(WithLoopChecks(pattern, "(*C)"), expected) << pattern;
}

// Collects start and length of each match in bytes. The callback returns true to go on to the next
// match, and the expected true from ForEachLineMatch means the line was searched to its end, not
// given up.
std::vector<std::pair<int, int>> CheckedMatches(const LinePattern& pattern,
                                                const std::string& line) {
    std::vector<std::pair<int, int>> matches;
    LineMatcher matcher(pattern);
    EXPECT_TRUE(ForEachLineMatch(matcher, line, 0, [&](const LineMatch& match) {
        matches.emplace_back(static_cast<int>(match.start), static_cast<int>(match.length));
        return true;
    }));
    return matches;
}

TEST(WithLoopChecks, ChangeNoMatchNorWhatItCovers) {
    const std::string patterns[] = {
        "a*b",
        "(a|ab)(c|bcd)(d*)",
        "a+?b",
        "(a*)*b",
        "(?:a|b)*?c",
        "a{2,3}",
        "(a)\\1+",
        "(?<x>a|b\\g<x>c)",
        "[a-c]*+c",
        "a**b",
        "(?i)A+b",
        "x(?=a*b)",
        "(?<=x)a+",
        "(?>a*)b",
        "\\d{2}-\\d{,2}",
        "^a*|b+$",
        "(a?){3}a{3}",
        ".*?b",
        Sjis("[ぁ-ん]+"),
        Sjis("イ*[^a]+1."),
        Sjis("[ｱ-ﾝ]X　{0,}|イ*[^ソaa-z]+1[^ソソソ]+"),
    };
    const std::string lines[] = {
        "",
        "aaab",
        "abcd",
        "aabbccdd",
        "xaab aab ab b",
        "abab ccc aaa",
        "12-3 45-67 8-",
        Sjis("あいうイイイb1xx ｱX　　 イイ1ソ"),
        "aaaaaaaaaaaaaaaaaaaaaaab",
        "xaaab",
    };
    for (const std::string& source : patterns) {
        for (const bool ignoreCase : {false, true}) {
            auto compiled = LinePattern::Compile(source, ignoreCase);
            ASSERT_TRUE(std::holds_alternative<LinePattern>(compiled)) << source;
            const LinePattern& pattern = std::get<LinePattern>(compiled);
            // Makes sure the pattern really carries the checks; without this, one compiled without
            // them would pass the comparison below and prove nothing.
            EXPECT_TRUE(pattern.ClockChecked()) << source;
            for (const std::string& line : lines)
                EXPECT_EQ(CheckedMatches(pattern, line), testing::WrittenMatches(pattern, line))
                    << source << " on " << line;
        }
    }
}

// Lines on which the retry limits let one match run for seconds to minutes: each is given up
// at once (the bound here only tells the clock apart from the retry limits).
TEST(WithLoopChecks, AMatchThatRunsAwayIsGivenUpByTheClock) {
    const std::string one = "1";
    std::string katakana;
    for (int i = 0; i < 8000; ++i) katakana += Sjis("イ");
    // The lines end in 1, so the dot after it has nothing to match and each attempt fails. For
    // a*a+1. the matcher first tries the ways to split the run between a* and a+, which from the
    // first of 4000 a alone is some millions, and then starts over at the next a.
    const std::pair<std::string, std::string> cases[] = {
        {"a*a+1.", std::string(4000, 'a') + one},
        {"a*a+1.", std::string(16000, 'a') + one},
        {"a*[^b]+1.", std::string(8000, 'a') + one},
        {Sjis("イ*[^a]+1."), katakana + one},
        {Sjis("[ｱ-ﾝ]X　{0,}|イ*[^ソaa-z]+1[^ソソソ]+"), katakana.substr(0, 16600) + one},
    };
    for (const auto& [source, line] : cases) {
        auto compiled = LinePattern::Compile(source, false);
        ASSERT_TRUE(std::holds_alternative<LinePattern>(compiled)) << source;
        const LinePattern& pattern = std::get<LinePattern>(compiled);
        LineMatcher matcher(pattern);
        const auto start = std::chrono::steady_clock::now();
        const bool whole =
            ForEachLineMatch(matcher, line, 0, [](const LineMatch&) { return true; });
        const auto took = std::chrono::steady_clock::now() - start;
        // False is how ForEachLineMatch tells that it gave the line up, as opposed to finding no
        // match in it.
        EXPECT_FALSE(whole) << source << " on " << line.size() << " bytes";
        EXPECT_LT(took, std::chrono::seconds(1)) << source << " on " << line.size() << " bytes";
    }
}

}  // namespace
}  // namespace velmora
