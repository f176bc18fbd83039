#include "viewer/byte_blocks.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <random>

namespace velmora::blocks {
namespace {

#if defined(__SSE2__)
// Blocks of every kind the loops meet: random bytes, and bytes drawn from the few that the
// helpers look for, so that every bit pattern of CR, LF, NUL and ESC occurs. (The JIS pairs
// are checked for every pair, in both forms, against the pair rule with the repair passes.)
std::vector<std::array<char, kSize>> SampleBlocks() {
    std::mt19937 random(3);
    const char special[] = {'\r', '\n', '\0', '\x1B', 'a', '\x82'};
    std::vector<std::array<char, kSize>> blocks(20000);
    for (std::size_t n = 0; n < blocks.size(); ++n)
        for (char& c : blocks[n]) c = n % 2 ? static_cast<char>(random()) : special[random() % 6];
    return blocks;
}

TEST(ByteBlocks, ThePlainTestsGiveTheBitsOfTheSse2Ones) {
    for (const auto& block : SampleBlocks()) {
        ASSERT_EQ(BreakBitsPlain(block.data()), BreakBitsSse2(block.data()));
        for (char c : {'\n', '\x1B', '\0', '\xFF'}) ASSERT_EQ(EqualBitsPlain(block.data(), c), EqualBitsSse2(block.data(), c));
    }
}

#endif

TEST(ByteBlocks, OnlyCrLfPairsNeedNoChange) {
    const auto bits = [](const char* block) { return BreakBitsPlain(block); };
    EXPECT_TRUE(OnlyCrLfPairs(bits("ab\r\ncd\r\nefghijkl"), false));
    EXPECT_TRUE(OnlyCrLfPairs(bits("\nbcdefghijklmno\r"), true));  // pairs across both edges
    EXPECT_FALSE(OnlyCrLfPairs(bits("\nbcdefghijklmnop"), false));
    EXPECT_FALSE(OnlyCrLfPairs(bits("ab\rcdefghijklmno"), false));
    EXPECT_FALSE(OnlyCrLfPairs(bits("ab\r\n\0defghijklm"), false));
}

TEST(ByteBlocks, BitCountCountsTheBitsOfEveryMask) {
    for (unsigned mask = 0; mask < (1u << kSize); ++mask)
        ASSERT_EQ(BitCount(mask), static_cast<unsigned>(std::popcount(mask))) << mask;
}

}  // namespace
}  // namespace velmora::blocks
