#include "viewer/cp932.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Cp932, AsciiStaysAsciiWhereIcuRotatesControlCodes) {
    const auto& table = cp932::Table::Get();
    for (std::uint8_t b : {0x1A, 0x1C, 0x5C, 0x7E, 0x7F}) EXPECT_EQ(table.Single(b), char16_t(b)) << int(b);
}

TEST(Cp932, DecodesKanaKanjiAndHalfWidthKatakana) {
    // ア 漢字 ｱ ～ (81 60, the full-width tilde of the Windows code page)
    EXPECT_EQ(cp932::Decode("\x83\x41\x8A\xBF\x8E\x9A\xB1\x81\x60"), u"ア漢字ｱ～");
}

TEST(Cp932, AnInvalidByteIsOneMarkAndNeverTakesTheLineBreak) {
    const std::u16string mark(1, cp932::kReplacementMark);
    EXPECT_EQ(cp932::Decode("\x82\r\n"), mark + u"\r\n");
    EXPECT_EQ(cp932::Decode("a\xFF" "b"), u"a" + mark + u"b");
    // 85 40 is an unassigned pair: one mark for the two bytes.
    EXPECT_EQ(cp932::Decode("\x85\x40" "b"), mark + u"b");
}

TEST(Cp932, EncodesWhatTheCodePageHasAndRefusesTheRest) {
    EXPECT_EQ(cp932::EncodeUtf8("ＭＳ Ｐゴシック"), std::string("\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E"));
    EXPECT_EQ(cp932::EncodeUtf8("a\\~"), std::string("a\\~"));
    EXPECT_FALSE(cp932::EncodeUtf8("😀").has_value());
    EXPECT_FALSE(cp932::EncodeUtf8("한").has_value());
}

}  // namespace
}  // namespace velmora
