#include "viewer/document_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

using namespace index_literals;

struct FindCase {
    const char* name;
    std::string text;
    std::string pattern;
    std::int64_t start;
    std::int64_t length;
    std::int64_t expected;  // -1: none
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class DocumentFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(DocumentFind, ReportsTheFirstOccurrenceWhollyInsideTheRange) {
    const FindCase& c = GetParam();
    EXPECT_EQ(DocumentText(c.text).Find(c.pattern, Position(c.start), c.length), Position(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentFind,
    ::testing::Values(
        FindCase{"AtStart", "abcabc", "abc", 0, 6, 0},
        FindCase{"FromStart", "abcabc", "abc", 1, 5, 3},
        FindCase{"RangeTooShortForTheOccurrence", "abcabc", "abc", 1, 4, -1},
        FindCase{"RangePastTheEndEndsAtTheEnd", "xxabc", "abc", 0, 1000, 2},
        // start + length beyond every position, which a sum would overflow
        FindCase{"LongestRangeEndsAtTheEnd", "xxabc", "abc", 1, std::numeric_limits<std::int64_t>::max(), 2},
        FindCase{"StartAtTheEnd", "abc", "c", 3, 10, -1},
        FindCase{"StartBeyondTheEnd", "abc", "a", 4, 10, -1},
        FindCase{"NegativeLengthMeansToTheEnd", "abcabc", "bc", 2, -1, 4},
        FindCase{"EmptyPattern", "abc", "", 0, 3, -1},
        FindCase{"CaseCounts", "ABC abc", "abc", 0, 7, 4},
        // "ア" is 83 41: its second byte is an "A"; "ｱ" (B1) stands alone.
        FindCase{"NotInsideADoubleByteCharacter", "\x83\x41" "A", "A", 0, 3, 2},
        FindCase{"NoneWhenOnlyInsideACharacter", "\x83\x41\x83\x41", "A", 0, 4, -1},
        // 82 A0 82 A0: the pair A0 82 straddles two characters.
        FindCase{"NotAcrossACharacterBoundary", "\x82\xA0\x82\xA0", "\xA0\x82", 0, 4, -1},
        FindCase{"EndMustBeABoundaryToo", "\x82\xA0", "\x82", 0, 2, -1},
        FindCase{"LeadByteBeforeCrIsACharacterOfItsOwn", "\x82\r\n", "\r\n", 0, 3, 1},
        FindCase{"LongLineOfTrailBytes",
                 std::string(3000, '\x8A') + "\x8A\x41" + "A", "A", 0, -1, 3002}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DocumentText, IndexesLinesAtCrLfOnly) {
    // A lone LF and a lone CR are part of their line.
    const DocumentText text(std::string("ab\r\nc\nd\re\r\n"));
    ASSERT_EQ(text.LineCount(), 3_line);
    EXPECT_EQ(text.LineStart(1_line), 4_pos);
    EXPECT_EQ(text.LineEnd(1_line), 9_pos);
    EXPECT_EQ(text.LineStart(2_line), 11_pos);
    EXPECT_EQ(text.LineEnd(2_line), 11_pos);
    EXPECT_EQ(text.LineOf(0_pos), 0_line);
    EXPECT_EQ(text.LineOf(3_pos), 0_line);
    EXPECT_EQ(text.LineOf(4_pos), 1_line);
    EXPECT_EQ(text.LineOf(11_pos), 2_line);
}

TEST(DocumentText, BoundariesWalkFromTheLineStart) {
    // 0x41 after 0x8A is a trail byte; the same 0x41 after "\r\n" starts a character.
    const DocumentText text(std::string("\x8A\x41\r\n\x41"));
    EXPECT_TRUE(text.IsCharBoundary(0_pos));
    EXPECT_FALSE(text.IsCharBoundary(1_pos));
    EXPECT_TRUE(text.IsCharBoundary(2_pos));
    EXPECT_TRUE(text.IsCharBoundary(4_pos));
    EXPECT_TRUE(text.IsCharBoundary(5_pos));
}

TEST(DocumentText, HitsAlongALongLineOfTrailBytesAreAllFound) {
    // Every byte here may be a trail byte, so no boundary shows from the bytes themselves; the
    // walk must not start over from the line start for each hit.
    const DocumentText text(std::string(400000, 'a'));
    std::int64_t hits = 0;
    for (Position at = text.Find("a", 0_pos, -1); at != kNoPosition; at = text.Find("a", at + 2, -1)) ++hits;
    EXPECT_EQ(hits, 200000);
}

TEST(DocumentText, SliceIsCutAtTheEnd) {
    const DocumentText text(std::string("abcdef"));
    EXPECT_EQ(text.Slice(4_pos, 64), "ef");
    EXPECT_EQ(text.Slice(7_pos, 3), "");
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST(DocumentTextIndex, ALargeTextIndexedInPartsHasEveryLineStartOnce) {
    // Large enough to be indexed in parts; CR LF pairs and lone LFs everywhere, also on both
    // sides of every third of the text, where the parts may meet.
    std::string bytes(40u << 20, 'a');
    for (std::size_t i = 100; i + 1 < bytes.size(); i += 997) {
        bytes[i] = '\r';
        bytes[i + 1] = '\n';
    }
    for (std::size_t i = 500; i < bytes.size(); i += 7919) bytes[i] = '\n';
    for (std::size_t part = 1; part < 4; ++part) {
        const std::size_t cut = bytes.size() / 3 * part;
        bytes[cut - 1] = '\r';
        bytes[cut] = '\n';
    }
    std::vector<std::uint32_t> expected{0};
    for (std::size_t i = 1; i < bytes.size(); ++i)
        if (bytes[i] == '\n' && bytes[i - 1] == '\r') expected.push_back(static_cast<std::uint32_t>(i + 1));
    const DocumentText text{std::string_view(bytes)};
    ASSERT_EQ(text.LineCount().get(), static_cast<std::int64_t>(expected.size()));
    for (std::size_t line = 0; line < expected.size(); ++line)
        ASSERT_EQ(text.LineStart(LineIndex(static_cast<std::int64_t>(line))), Position(expected[line]))
            << "line " << line;
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Appending, as following a growing file does: the text and its line index end as a text built
// whole would, and a copy that shares the bytes (a search running, the clipboard) keeps seeing
// the bytes it saw, also when the appends outgrow the room behind them.
TEST(DocumentTextAppend, EndsAsATextBuiltWholeAndLeavesSharedCopiesAsTheyWere) {
    const struct {
        const char* name;
        std::string first;
        std::vector<std::string> appends;
    } cases[] = {
        {"lines", "a\r\nb\r\n", {"c\r\n", "", "\r\n\r\nd"}},
        {"a line that grows", "a", {"b", "c\r\n", "d"}},
        {"from empty", "", {"\r\n", "x\r\n"}},
        {"far past the room",
         "x\r\n",
         {std::string(1 << 20, 'y') + "\r\n", std::string(3 << 20, 'z')}},
    };
    for (const auto& c : cases) {
        DocumentText text{std::string_view(c.first)};
        std::string whole = c.first;
        std::vector<std::pair<DocumentText, std::string>> copies;
        for (const std::string& more : c.appends) {
            copies.emplace_back(text, whole);
            text.Append(more);
            whole += more;
        }
        const DocumentText built{std::string_view(whole)};
        EXPECT_EQ(text.Bytes(), whole) << c.name;
        ASSERT_EQ(text.LineCount(), built.LineCount()) << c.name;
        for (LineIndex line(0); line < built.LineCount(); ++line)
            EXPECT_EQ(text.LineStart(line), built.LineStart(line)) << c.name;
        for (const auto& [copy, bytes] : copies) EXPECT_EQ(copy.Bytes(), bytes) << c.name;
    }
}

}  // namespace
}  // namespace velmora
