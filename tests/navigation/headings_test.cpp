/*
 * Checks that a heading scan lists the first text line and the first line after each run of blank
 * lines, with the right position for both. Scan collects the headings of one call for the table of
 * cases, while Calls writes down the callbacks in order, so that the threaded scan can be held
 * against the one-thread scan. Positions are byte offsets: entry 0 has the offset of its own text,
 * later entries that of the blank line's break just before theirs, and the jump test turns them
 * into the place to show.
 */
#include "navigation/headings.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace velmora {
namespace {

using namespace index_literals;

using Entries = std::vector<std::pair<std::string, std::int64_t>>;

// The callback copies the heading's text, so the entries do not depend on the DocumentText, a
// temporary that is gone once the call returns. The default capacity is far above the number of
// headings in these texts and cuts no list short.
Entries Scan(const std::string& text, std::size_t capacity = 1000000) {
    Entries entries;
    ScanHeadings(DocumentText(text), capacity, [] { return true; },
                 [&](const Heading& h) { entries.emplace_back(std::string(h.text), h.position.get()); });
    return entries;
}

struct HeadingCase {
    const char* name;
    std::string text;
    Entries expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HeadingCase. Without it a failing case is printed as raw object bytes.
void PrintTo(const HeadingCase& c, std::ostream* os) { *os << c.name; }

class HeadingScan : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(HeadingScan, ListsFirstLinesAfterBlankLines) { EXPECT_EQ(Scan(GetParam().text), GetParam().expected); }

// In Example, Title fills bytes 0 to 4, body 7 to 10 and the blank line's CR LF 13 and 14, so
// Chapter 2 begins at 15 and is listed with 13. Case names become part of the test names, so they
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadingScan,
    ::testing::Values(
        HeadingCase{"Example", "Title\r\nbody\r\n\r\nChapter 2\r\nbody\r\n", {{"Title", 0}, {"Chapter 2", 13}}},
        HeadingCase{"ThreeHeadings", "A\r\n\r\nB\r\n\r\nC\r\n", {{"A", 0}, {"B", 3}, {"C", 8}}},
        HeadingCase{"RunOfBlankLinesGivesOneHeading", "A\r\n\r\n\r\n\r\n\r\nB\r\n", {{"A", 0}, {"B", 9}}},
        HeadingCase{"SpacesAreNotBlank", "A\r\n  \r\nB\r\n", {{"A", 0}}},
        HeadingCase{"FirstLineOfTwoBytes", "\x82\xA0\r\n\r\nB\r\n", {{"\x82\xA0", 0}, {"B", 4}}},
        HeadingCase{"LeadingBlankLinesGiveTheFirstTextLineItsOwnPosition",
                    "\r\n\r\nA\r\nb\r\n\r\nC\r\n", {{"A", 4}, {"C", 10}}},
        HeadingCase{"OneLeadingBlankLine", "\r\nA\r\n", {{"A", 2}}},
        HeadingCase{"LastLineWithoutBreak", "A\r\n\r\nB", {{"A", 0}, {"B", 3}}},
        HeadingCase{"TrailingBlankLinesAddNothing", "A\r\n\r\n\r\n", {{"A", 0}}},
        HeadingCase{"EmptyText", "", {}},
        HeadingCase{"OnlyBlankLines", "\r\n\r\n", {}},
        HeadingCase{"NoFileTextListsItsMessageLineOnly", "message\r\n\r\n", {{"message", 0}}},
        HeadingCase{"LoneCrAndLfArePartOfTheLine", "A\r\n\r\nB\rC\nD\r\n", {{"A", 0}, {"B\rC\nD", 3}}},
        HeadingCase{"TabAndFullWidthSpaceAreKept", "A\r\n\r\n\t\x81\x40x\r\n", {{"A", 0}, {"\t\x81\x40x", 3}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(HeadingScanLimits, ALongLineHidesNoHeadingAfterIt) {
    // The long line begins at 3 and ends before 300003. Its break takes two bytes, so the blank
    // line that gives B its position begins at 300005.
    const std::string longLine(300000, 'x');
    EXPECT_EQ(Scan("A\r\n" + longLine + "\r\n\r\nB\r\n"), (Entries{{"A", 0}, {"B", 300005}}));
}

TEST(HeadingScanLimits, StopsAtTheTableCapacity) {
    EXPECT_EQ(Scan("A\r\n\r\nB\r\n\r\nC\r\n", 2), (Entries{{"A", 0}, {"B", 3}}));
}

TEST(HeadingScanLimits, EndsAtOnceWhenAskedBeforeALine) {
    int lines = 0;
    std::size_t count = ScanHeadings(DocumentText(std::string("A\r\n\r\nB\r\n\r\nC\r\n")), 100,
                                     [&] { return ++lines < 3; }, [](const Heading&) {});
    EXPECT_EQ(count, 1u);  // lines A and the blank line were scanned; the third call ended it
}

// What a scan does, in order: "|" for each call of nextLine, the entry for each heading. With
// threads, the lines are taken in stretches of `stretchLines`.
std::string Calls(const DocumentText& text, std::size_t capacity, int linesUntilEnd, unsigned threads = 1,
                  std::int64_t stretchLines = 0) {
    std::string calls;
    int lines = 0;
    const auto nextLine = [&] {
        calls += '|';
        // With 0 the scan is not ended from here, as lines is already 1 at the first comparison.
        // With 4 the fourth call returns false; a scan that asked once more would get true and
        // leave an extra bar in the string.
        return ++lines != linesUntilEnd;
    };
    const auto add = [&](const Heading& h) { calls += "[" + std::string(h.text) + "@" + std::to_string(h.position.get()) + "]"; };
    const std::size_t count = threads == 1 ? ScanHeadings(text, capacity, nextLine, add)
                                           : ScanHeadingsInStretches(text, capacity, {threads, stretchLines}, nextLine, add);
    return calls + std::to_string(count);
}

TEST(HeadingScanInParts, CallsAsTheOneThreadScanWhereverThePartsAndStretchesMeet) {
    // Blank lines at the start, in runs and at the end, so that parts and stretches begin and
    // end on blank lines, on headings and on the lines after them, and some hold no heading.
    const std::vector<std::string> texts = {
        "\r\n\r\n\r\nA\r\nb\r\n\r\nC\r\n\r\n\r\n\r\nD\r\ne\r\nf\r\n\r\nG",
        "A\r\n\r\nB\r\n\r\nC\r\n\r\nD\r\n\r\n",
        "\r\n\r\n\r\n\r\n\r\n\r\n\r\nA",
        "A\r\nb\r\nc\r\nd\r\ne\r\n\r\nF",
        "",
    };
    for (const std::string& bytes : texts) {
        const DocumentText text{std::string_view(bytes)};
        for (std::size_t capacity : {0u, 1u, 2u, 100u}) {
            for (int linesUntilEnd : {0, 1, 4, 9}) {
                const std::string expected = Calls(text, capacity, linesUntilEnd);
                // 40 threads outnumber the 15 lines of the longest text, and a stretch of 1000
                // lines holds a whole text.
                for (unsigned threads : {2u, 3u, 7u, 40u})
                    for (std::int64_t stretchLines : {1, 2, 5, 1000})
                        ASSERT_EQ(Calls(text, capacity, linesUntilEnd, threads, stretchLines), expected)
                            << threads << " threads, stretches of " << stretchLines << " lines, capacity " << capacity
                            << ", ended at line " << linesUntilEnd << ", text " << ::testing::PrintToString(bytes);
            }
        }
    }
}

TEST(HeadingJump, EntryZeroShowsItsPositionAndLaterEntriesTheLineAfterTheBreak) {
    EXPECT_EQ(HeadingJumpTarget(0, 0_pos), 0_pos);
    EXPECT_EQ(HeadingJumpTarget(0, 4_pos), 4_pos);
    EXPECT_EQ(HeadingJumpTarget(1, 3_pos), 5_pos);
    EXPECT_EQ(HeadingJumpTarget(2, 8_pos), 10_pos);
}

}  // namespace
}  // namespace velmora
