#include "viewer/byte_blocks.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <random>
#include <string_view>

namespace velmora::blocks {
namespace {

#if defined(__SSE2__)
// Blocks of every kind the loops meet: random bytes, and bytes drawn from the few that the
// helpers look for, so that every bit pattern of CR, LF, NUL, ESC and the bounds of the lead
// and trail bytes occurs. (The JIS pairs are checked for every pair, in both forms, against the
// pair rule with the repair passes.)
std::vector<std::array<char, kSize>> SampleBlocks() {
    std::mt19937 random(3);
    const char special[] = {'\r',   '\n',   '\0',   '\x1B', 'a',    '\x82', '\x9F',
                            '\xE0', '\xFC', '\xFD', '\x40', '\x7F', '\x80'};
    std::vector<std::array<char, kSize>> blocks(20000);
    for (std::size_t n = 0; n < blocks.size(); ++n)
        for (char& c : blocks[n])
            c = n % 2 ? static_cast<char>(random()) : special[random() % std::size(special)];
    return blocks;
}

TEST(ByteBlocks, ThePlainTestsGiveTheBitsOfTheSse2Ones) {
    for (const auto& block : SampleBlocks()) {
        ASSERT_EQ(BreakBitsPlain(block.data()), BreakBitsSse2(block.data()));
        for (char c : {'\n', '\x1B', '\0', '\xFF'}) ASSERT_EQ(EqualBitsPlain(block.data(), c), EqualBitsSse2(block.data(), c));
        ASSERT_EQ(CharClassBitsPlain(block.data()), CharClassBitsSse2(block.data()));
        const ByteRanges none;
        const ByteRanges letters{2, {'A', 'a'}, {25, 25}};
        const ByteRanges edges{4, {0x00, 0x41, 0xA0, 0xFF}, {0, 0, 0x3F, 0}};
        for (const ByteRanges& ranges : {none, letters, edges})
            ASSERT_EQ(RangeBitsPlain(block.data(), ranges), RangeBitsSse2(block.data(), ranges));
    }
}

TEST(ByteBlocks, ThePlainEucBlockGivesWhatTheSse2OneGives) {
    // ASCII, the bytes of pairs, single shifts and bytes no pair holds, so that blocks stop at
    // every place and for every reason.
    std::mt19937 random(4);
    const unsigned char kinds[] = {'A', '\r', '\n', 0xA1, 0xA4, 0xDF, 0xE0, 0xFE, 0x8E, 0x8F, 0xFF, 0x80};
    for (int n = 0; n < 50000; ++n) {
        unsigned char block[kSize];
        for (unsigned char& c : block)
            c = n % 3 ? kinds[random() % (n % 2 ? 6 : 12)] : static_cast<unsigned char>(random());
        unsigned char plain[kSize];
        unsigned char sse2[kSize];
        const EucBlockStep expected = EucBlockToShiftJisPlain(block, plain);
        ASSERT_EQ(EucBlockToShiftJisSse2(block, sse2), expected);
        ASSERT_EQ(std::memcmp(plain, sse2, expected.bytes), 0);
    }
}

TEST(ByteBlocks, ThePlainJisPairsGiveWhatTheSse2OnesGive) {
    std::mt19937 random(5);
    for (int n = 0; n < 50000; ++n) {
        unsigned char block[kSize];
        for (unsigned char& c : block) c = random() % 8 == 0 ? 0x1B : static_cast<unsigned char>(random());
        unsigned char plain[kSize];
        unsigned char sse2[kSize];
        const unsigned pairs = JisPairsToShiftJisPlain(block, plain);
        ASSERT_EQ(JisPairsToShiftJisSse2(block, sse2), pairs);
        ASSERT_EQ(std::memcmp(plain, sse2, 2 * pairs), 0);
    }
}

#endif

TEST(ByteBlocks, AnEucBlockStopsWhereTheBytesByTheirOwnRuleBegin) {
    const auto step = [](std::string_view bytes) {
        unsigned char converted[kSize];
        return EucBlockToShiftJis(reinterpret_cast<const unsigned char*>(bytes.data()), converted);
    };
    // Sixteen bytes of ASCII and pairs; a pair that would end in the next block; a single shift;
    // a pair whose second byte is ASCII.
    EXPECT_EQ(step("\xA4\xA2" "abcd" "\xB0\xA1\xB0\xA1" "efgh" "\xA4\xA2"), (EucBlockStep{16, 12}));
    EXPECT_EQ(step("abcdefghijklmno\xA4"), (EucBlockStep{15, 15}));
    EXPECT_EQ(step("ab\x8E\xB6" "cdefghijklmn"), (EucBlockStep{2, 2}));
    EXPECT_EQ(step("\xA4\xA2\xA4" "abcdefghijklm"), (EucBlockStep{2, 1}));
    EXPECT_EQ(step("\x8E\xB6" "abcdefghijklmn"), (EucBlockStep{}));
}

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
