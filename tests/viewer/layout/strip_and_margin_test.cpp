#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "viewer/layout/fixed_font.h"
#include "viewer/layout/hit_marks.h"
#include "viewer/layout/line_numbers.h"

namespace velmora {
namespace {

using namespace index_literals;

// A text of `lines` lines of random lengths (some far longer than a wrapped row), and hits at
// random character starts of it.
struct Corpus {
    DocumentText text;
    std::vector<std::int32_t> hits;
};

Corpus MakeCorpus(std::int64_t lines, std::size_t hitCount, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes;
    for (std::int64_t i = 0; i < lines; ++i) {
        bytes.append(random() % 7 == 0 ? random() % 400 : random() % 30, 'x');
        if (i + 1 < lines) bytes += "\r\n";
    }
    std::vector<std::int32_t> starts;
    while (starts.size() < hitCount) {
        for (std::size_t i = starts.size(); i < hitCount; ++i) {
            const auto p = static_cast<std::int32_t>(random() % bytes.size());
            if (bytes[static_cast<std::size_t>(p)] == 'x') starts.push_back(p);
        }
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    }
    return {DocumentText(std::move(bytes)), starts};
}

// The pixel row of each hit, straight from its share: its line's scroll value over the scale.
StripMarks BruteForceStrip(const ViewLayout& layout, const HitSpans& hits, int pixels,
                           std::int64_t total) {
    std::set<int> rows;
    StripMarks marks;
    for (std::size_t i = 0; i < hits.count; ++i) {
        const LineIndex line = layout.Document().LineOf(hits.Start(i));
        const std::int64_t value = layout.ScrollValueOf({line, 0_row});
        const auto row =
            static_cast<int>(std::min<std::int64_t>(value * pixels / total, pixels - 1));
        rows.insert(row);
        if (hits.current == i) marks.current = row;
    }
    marks.rows.assign(rows.begin(), rows.end());
    return marks;
}

struct StripCase {
    const char* name;
    std::int64_t lines;
    std::size_t hits;
    double wrapWidth;
    int pixels;
};

void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class StripAgainstShares : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripAgainstShares, MarksEveryRowThatHoldsAHitsShareAndNoOther) {
    const StripCase& c = GetParam();
    const Corpus corpus = MakeCorpus(c.lines, c.hits, 28);
    FixedConfig fixed;
    fixed.WrapAt(c.wrapWidth);
    const ViewLayout layout(corpus.text, fixed.config);
    const HitSpans hits{.starts = corpus.hits.data(),
                        .count = corpus.hits.size(),
                        .length = 1,
                        .lengths = nullptr,
                        .current = corpus.hits.size() / 3};
    // The scale of a bar over a view of 40 rows: its range and its page.
    const std::int64_t total = layout.ScrollValueOf(layout.LastTop(40)) + 40;
    const StripMarks strip = MarkStrip(layout, hits, c.pixels, total);
    const StripMarks expected = BruteForceStrip(layout, hits, c.pixels, total);
    EXPECT_EQ(strip.rows, expected.rows);
    EXPECT_EQ(strip.current, expected.current);
}

INSTANTIATE_TEST_SUITE_P(Lists, StripAgainstShares,
                         ::testing::Values(StripCase{"OneHit", 50, 1, 0, 300},
                                           StripCase{"FewHitsFewLines", 7, 5, 0, 300},
                                           StripCase{"FewHitsWrapped", 300, 20, 60, 200},
                                           StripCase{"MoreLinesThanPixels", 20000, 500, 0, 333},
                                           StripCase{"HugeList", 400000, 1000000, 0, 900},
                                           StripCase{"HugeListWrapped", 400000, 1000000, 100,
                                                     900}));

TEST(StripMarks, NoneWithoutHitsOrRoom) {
    const DocumentText text(std::string("a\r\nb"));
    FixedConfig fixed;
    const ViewLayout layout(text, fixed.config);
    const std::int32_t start = 0;
    EXPECT_TRUE(MarkStrip(layout, {}, 100, 2).rows.empty());
    EXPECT_TRUE(
        MarkStrip(layout,
                  {.starts = &start, .count = 1, .length = 1, .lengths = nullptr, .current = {}}, 0,
                  2)
            .rows.empty());
}

// With wrapping, a line's number stands on its first row only, and numbers count lines, not rows.
TEST(MarginNumbers, NumberLinesOnTheirFirstRowsOnly) {
    const DocumentText text(std::string("abcdefghij\r\nab\r\n\r\nabcdefghijklmn"));
    FixedConfig fixed;
    fixed.WrapAt(20);  // four half-width characters a row
    const ViewLayout layout(text, fixed.config);
    using N = std::optional<std::int64_t>;
    EXPECT_EQ(MarginNumbers(layout, {0_line, 0_row}, 20),
              (std::vector<N>{1, {}, {}, 2, 3, 4, {}, {}, {}}));
    // From inside a wrapped line, and cut at the rows asked for.
    EXPECT_EQ(MarginNumbers(layout, {0_line, 1_row}, 4), (std::vector<N>{{}, {}, 2, 3}));
    fixed.WrapAt(0);
    EXPECT_EQ(MarginNumbers(layout, {2_line, 0_row}, 5), (std::vector<N>{3, 4}));
}

TEST(MarginNumbers, MarginFitsTheHighestNumber) {
    FixedConfig fixed;
    const auto widthFor = [&](std::int64_t lines) {
        std::string bytes;
        for (std::int64_t i = 1; i < lines; ++i) bytes += "\r\n";
        const DocumentText text(bytes);
        return LineNumberMarginWidth(ViewLayout(text, fixed.config));
    };
    // Two digits at least, a half-width space either side: digits are 5 px.
    EXPECT_EQ(widthFor(1), 20);
    EXPECT_EQ(widthFor(99), 20);
    EXPECT_EQ(widthFor(100), 25);
    EXPECT_EQ(widthFor(123456), 40);
}

}  // namespace
}  // namespace velmora
