#include "viewer/layout/scroll_math.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(ScrollMathTest, RevealsTheCaretByTheLeastScroll) {
    const struct {
        std::int64_t top, visible, caret, expected;
    } cases[] = {
        {10, 20, 10, 10},  // first row in view: no scroll
        {10, 20, 29, 10},  // last whole row in view: no scroll
        {10, 20, 30, 11},  // one below: one row down, caret on the last row
        {10, 20, 9, 9},    // one above: caret on top
        {10, 20, 5000, 4981}, {0, 1, 7, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TopLineToReveal(c.top, c.visible, c.caret), c.expected) << "top " << c.top << " caret " << c.caret;
}

TEST(ScrollMathTest, HeadingJumpLeavesTheHeadingOnTop) {
    // The caret far past the heading, then back on it.
    const std::int64_t heading = 120;
    std::int64_t top = TopLineToReveal(0, 25, heading + 3000);
    top = TopLineToReveal(top, 25, heading);
    EXPECT_EQ(top, heading);
}

TEST(ScrollMathTest, RevealsTheCaretColumnByTheLeastScroll) {
    EXPECT_EQ(LeftToReveal(0, 100, 50, 1), 0);
    EXPECT_EQ(LeftToReveal(0, 100, 99, 1), 0);
    EXPECT_EQ(LeftToReveal(0, 100, 100, 1), 1);
    EXPECT_EQ(LeftToReveal(300, 100, 20, 1), 20);
    EXPECT_EQ(LeftToReveal(300, 100, 0, 1), 0);
}

}  // namespace
}  // namespace velmora
