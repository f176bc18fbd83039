// What the view shows for the bytes of a document: the code page's traps and the marks.
#include <gtest/gtest.h>

#include "viewer/layout/display_char.h"
#include "viewer/layout/view_layout.h"
#include "viewer/cp932.h"
#include "viewer/layout/fixed_font.h"

namespace velmora {
namespace {

using namespace index_literals;

TEST(DecodingTest, ShowsEachByteSequenceAsOneCharacter) {
    const struct {
        std::string bytes;
        char16_t glyph;
        int length;
        bool mark;
    } cases[] = {
        // ASCII stays ASCII, also where ICU's table differs.
        {"\x5C", u'\\', 1, false},
        {"\x7E", u'~', 1, false},
        {"A", u'A', 1, false},
        {"\x83\x41", u'ア', 2, false},  // the trail byte is "A"
        {"\xB1", u'ｱ', 1, false},
        {"\x81\x5F", u'＼', 2, false},
        // Control bytes show as themselves: SUB, FS and DEL are not rotated into each other.
        {"\x1A", u'\u241A', 1, true},
        {"\x1C", u'\u241C', 1, true},
        {"\x7F", u'\u2421', 1, true},
        {"\r", u'←', 1, true},
        {"\n", u'↓', 1, true},
        // Bytes that form no character: one mark each, a pair that the code page lacks one mark.
        {"\x80", cp932::kReplacementMark, 1, true},
        {"\xFD", cp932::kReplacementMark, 1, true},
        {"\x85\x40", cp932::kReplacementMark, 2, true},
        {"\x82", cp932::kReplacementMark, 1, true},
        {"\x82\r", cp932::kReplacementMark, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const DisplayChar ch = DisplayCharAt(c.bytes, 0);
        EXPECT_EQ(ch.glyph, c.glyph);
        EXPECT_EQ(ch.bytes, c.length);
        EXPECT_EQ(ch.mark, c.mark);
        EXPECT_FALSE(ch.tab);
    }
    EXPECT_TRUE(DisplayCharAt("\t", 0).tab);
    for (int b : {0x1A, 0x1C, 0x5C, 0x7E, 0x7F}) EXPECT_EQ(cp932::Table::Get().Single(static_cast<std::uint8_t>(b)), b);
}

TEST(DecodingTest, LeadByteBeforeALineBreakIsOneMarkAndTheBreakStays) {
    const DocumentText document("a\x82\r\nb");
    const FixedConfig font;
    const ViewLayout layout(document, font.config);
    ASSERT_EQ(document.LineCount(), 2_line);
    ASSERT_EQ(layout.Line(0_line).CharCount(), 2_ch);
    EXPECT_EQ(layout.Line(0_line).Glyphs(0_ch, 2_ch), std::u16string(u"a") + cp932::kReplacementMark);
    EXPECT_EQ(layout.ToLineChar(4_pos), (LineChar{1_line, 0_ch}));
}

}  // namespace
}  // namespace velmora
