#include "navigation/headings.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace velmora {
namespace {

using namespace index_literals;

using Entries = std::vector<std::pair<std::string, std::int64_t>>;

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

void PrintTo(const HeadingCase& c, std::ostream* os) { *os << c.name; }

class HeadingScan : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(HeadingScan, ListsFirstLinesAfterBlankLines) { EXPECT_EQ(Scan(GetParam().text), GetParam().expected); }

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

TEST(HeadingJump, EntryZeroShowsItsPositionAndLaterEntriesTheLineAfterTheBreak) {
    EXPECT_EQ(HeadingJumpTarget(0, 0_pos), 0_pos);
    EXPECT_EQ(HeadingJumpTarget(0, 4_pos), 4_pos);
    EXPECT_EQ(HeadingJumpTarget(1, 3_pos), 5_pos);
    EXPECT_EQ(HeadingJumpTarget(2, 8_pos), 10_pos);
}

}  // namespace
}  // namespace velmora
