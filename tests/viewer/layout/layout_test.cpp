// The view's coordinate model without a window: byte <-> character <-> row and x, with a font
// whose advances are known (half-width 5 px, full-width 10 px, tab stops every 40 px).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "viewer/layout/char_offsets.h"
#include "viewer/layout/line_layout.h"
#include "viewer/layout/view_layout.h"
#include "viewer/cp932.h"
#include "viewer/layout/fixed_font.h"

namespace velmora {
namespace {

using namespace index_literals;

std::string Sjis(const char* utf8) { return *cp932::EncodeUtf8(utf8); }

// The coordinate systems do not mix: none converts to another or to or from a plain number
// unasked, two positions do not add up, and their difference is a byte count. Each is a
// plain 64-bit number in memory.
template <class A, class B>
constexpr bool kApart = !std::is_convertible_v<A, B> && !std::is_convertible_v<B, A> &&
                        !std::is_constructible_v<A, B> && !std::is_constructible_v<B, A>;
static_assert(kApart<Position, LineIndex> && kApart<Position, CharIndex> && kApart<Position, RowIndex> &&
              kApart<Position, CharOffset> && kApart<CharOffset, CharIndex> && kApart<LineIndex, RowIndex>);
static_assert(!std::is_convertible_v<std::int64_t, Position> && !std::is_convertible_v<Position, std::int64_t>);
static_assert(!std::is_convertible_v<std::int64_t, CharOffset> && !std::is_convertible_v<CharOffset, std::int64_t>);
template <class A, class B>
concept Addable = requires(A a, B b) { a + b; };
static_assert(!Addable<Position, Position> && !Addable<Position, LineIndex> && !Addable<CharOffset, Position>);
static_assert(std::is_same_v<decltype(Position() - Position()), std::int64_t>);
static_assert(std::is_same_v<decltype(Position() + std::int64_t{}), Position>);
static_assert(std::is_trivially_copyable_v<Position> && sizeof(Position) == sizeof(std::int64_t));
static_assert(std::is_trivially_copyable_v<CharOffset> && sizeof(CharOffset) == sizeof(std::int64_t));

// Every byte maps to the character that covers it, every character start maps back to itself,
// and every character's (row, x) maps back to the character.
void ExpectRoundTrips(const LineLayout& layout, std::string_view bytes) {
    CharIndex expected(0);
    std::int64_t charStart = 0;
    for (std::int64_t b = 0; b < static_cast<std::int64_t>(bytes.size()); ++b) {
        if (b == charStart + DisplayCharAt(bytes, static_cast<std::size_t>(charStart)).bytes) {
            charStart = b;
            ++expected;
        }
        ASSERT_EQ(layout.CharAtByte(b), expected) << "byte " << b;
    }
    ASSERT_EQ(layout.CharCount(), bytes.empty() ? 0_ch : expected + 1);
    // The checkpoints agree with one walk from the line's start.
    for (LineLayout::Walker walk = layout.WalkFrom(0_ch); !walk.AtEnd(); walk.Next()) {
        const LineLayout::Step& s = walk.Current();
        ASSERT_EQ(layout.XOfChar(s.index), s.x) << "char " << s.index;
        ASSERT_EQ(layout.RowOfChar(s.index), s.row) << "char " << s.index;
        ASSERT_EQ(layout.ByteOfChar(s.index), s.byte) << "char " << s.index;
    }
    for (CharIndex c(0); c <= layout.CharCount(); ++c) {
        ASSERT_EQ(layout.CharAtByte(layout.ByteOfChar(c)), c) << "char " << c;
        const RowIndex row = layout.RowOfChar(c);
        ASSERT_EQ(layout.CharAtX(row, layout.XOfChar(c)), c) << "char " << c;
    }
}

TEST(LineLayoutTest, RoundTripsOverEveryKindOfCharacter) {
    const auto advances = FixedAdvances();
    const std::string cases[] = {
        "",
        "plain ASCII",
        Sjis("日本語とｶﾀｶﾅとASCII"),
        "a\tb\t\tc" + Sjis("あ\tい"),
        // A lead byte before a non-trail byte, 0x80, 0xA0, 0xFD, an unassigned pair, a lone
        // lead byte at the end.
        "x\x82 y\x80\xA0\xFDz\x85\x40w\x82",
        "lone\rCR lone\nLF \x1A\x7F",
        std::string(700, 'a') + Sjis(std::string(300, 'x').c_str()) + Sjis("漢字かなカナ\t") + std::string(600, '\x88'),
        // Rows that go back to a word's start across many checkpoints.
        [] {
            std::string words;
            for (int i = 0; i < 300; ++i) words += "w" + std::string(i % 9, 'x') + (i % 7 ? " " : "\t");
            return words;
        }(),
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 40));
        ExpectRoundTrips(LineLayout(bytes, advances, 0), bytes);
        ExpectRoundTrips(LineLayout(bytes, advances, 73), bytes);
    }
}

TEST(LineLayoutTest, PlacesCharactersAtTheirAdvancesAndTabStops) {
    const auto advances = FixedAdvances();
    const std::string bytes = "a\t" + Sjis("あ") + "b\x82\tc";
    const LineLayout layout(bytes, advances, 0);
    // a | tab to 40 | あ 10 | b | a lone lead byte as one full-width mark | tab to 80 | c
    const double expected[] = {0, 5, 40, 50, 55, 65, 80, 85};
    ASSERT_EQ(layout.CharCount(), 7_ch);
    for (CharIndex c(0); c <= 7_ch; ++c) EXPECT_EQ(layout.XOfChar(c), expected[c.get()]) << "char " << c;
    EXPECT_EQ(layout.ByteOfChar(3_ch), 4);  // "b" after the two bytes of "あ"
    EXPECT_EQ(layout.CharAtByte(3), 2_ch);  // the trail byte of "あ" belongs to it
    EXPECT_EQ(layout.Width(), 85);
    // A point left of a character's middle stands before it, right of it after it.
    EXPECT_EQ(layout.CharAtX(0_row, 44.9), 2_ch);
    EXPECT_EQ(layout.CharAtX(0_row, 45), 3_ch);
    EXPECT_EQ(layout.CharAtX(0_row, 1000), 7_ch);
    EXPECT_EQ(layout.CharAtX(0_row, -3), 0_ch);
}

TEST(LineLayoutTest, WrapsAtWordsAndBetweenKanaButNeverBeforeClosingPunctuation) {
    const auto advances = FixedAdvances();
    // 10 half-width cells per row.
    const struct {
        std::string bytes;
        std::vector<std::string> rows;
    } cases[] = {
        {"one two three four five", {"one two ", "three four ", "five"}},
        {"abcdefghijklmnop", {"abcdefghij", "klmnop"}},
        {Sjis("あいうえおかきく"), {Sjis("あいうえお"), Sjis("かきく")}},
        {Sjis("あいうえお。か"), {Sjis("あいうえ"), Sjis("お。か")}},
        // A double-byte character that does not fit begins the next row whole.
        {"aaaaaaaaa" + Sjis("あい"), {"aaaaaaaaa", Sjis("あい")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const LineLayout layout(c.bytes, advances, 50);
        ASSERT_EQ(layout.RowCount(), static_cast<std::int64_t>(c.rows.size()));
        for (RowIndex row(0); row.get() < layout.RowCount(); ++row) {
            const auto begin = layout.ByteOfChar(layout.RowBegin(row));
            const auto end = layout.ByteOfChar(layout.RowEnd(row));
            EXPECT_EQ(c.bytes.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)),
                      c.rows[static_cast<std::size_t>(row.get())]);
            EXPECT_EQ(layout.XOfChar(layout.RowBegin(row)), 0);
        }
    }
}

TEST(ViewLayoutTest, MapsPositionsToLinesAndCharactersAndBack) {
    const DocumentText document("ab\r\n" + Sjis("あい") + "\r\n\r\nz");
    const FixedConfig font;
    const ViewLayout layout(document, font.config);
    const struct {
        std::int64_t position;
        LineChar at;
        std::int64_t back;
    } cases[] = {
        {0, {0_line, 0_ch}, 0},   {2, {0_line, 2_ch}, 2},  // line end, before the CR
        {3, {0_line, 2_ch}, 2},                    // inside the CR LF: the line's end
        {4, {1_line, 0_ch}, 4},   {5, {1_line, 0_ch}, 4},  // the trail byte of "あ" snaps to its start
        {6, {1_line, 1_ch}, 6},   {8, {1_line, 2_ch}, 8},   {10, {2_line, 0_ch}, 10},
        {12, {3_line, 0_ch}, 12}, {13, {3_line, 1_ch}, 13}, {99, {3_line, 1_ch}, 13},  // beyond the end: the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(layout.ToLineChar(Position(c.position)), c.at);
        EXPECT_EQ(layout.ToPosition(c.at), Position(c.back));
    }
}

TEST(ViewLayoutTest, CountsRowsAcrossWrappedLinesBothWays) {
    const DocumentText document("aaaaaaaaaaaaaaaaaaaaaaaaa\r\nb\r\ncccccccccccc");  // 3, 1 and 2 rows
    FixedConfig font;
    const ViewLayout layout(document, font.config);
    font.WrapAt(50);
    EXPECT_EQ(layout.LastRow(), (RowPos{2_line, 1_row}));
    EXPECT_EQ(layout.Advance({0_line, 1_row}, 3), (RowPos{2_line, 0_row}));
    EXPECT_EQ(layout.Advance({2_line, 0_row}, -3), (RowPos{0_line, 1_row}));
    EXPECT_EQ(layout.Advance({0_line, 0_row}, 100), (RowPos{2_line, 1_row}));
    EXPECT_EQ(layout.Advance({2_line, 1_row}, -100), (RowPos{0_line, 0_row}));
    EXPECT_EQ(layout.Distance({0_line, 1_row}, {2_line, 1_row}, 10), 4);
    EXPECT_EQ(layout.Distance({0_line, 1_row}, {2_line, 1_row}, 3), 3);
    EXPECT_EQ(layout.LastTop(3), (RowPos{1_line, 0_row}));
    // The scroll bar's estimated scale maps every top back to itself here.
    for (RowPos row{0_line, 0_row}; row < layout.LastRow(); row = layout.Advance(row, 1))
        EXPECT_EQ(layout.RowAtScrollValue(layout.ScrollValueOf(row)), row);
}

TEST(ViewLayoutTest, AWidthChangeLaysOutAnewOnlyTheLinesThatWrapOrOverflow) {
    // A short line, a line of 30 cells, and a line of 12 cells.
    const DocumentText document("short\r\n" + std::string(30, 'a') + "\r\n" + std::string(12, 'b'));
    FixedConfig font;
    const ViewLayout layout(document, font.config);
    const auto rowsAt = [&](double width) {
        font.WrapAt(width);
        return std::vector<std::int64_t>{layout.RowsOf(0_line), layout.RowsOf(1_line), layout.RowsOf(2_line)};
    };
    EXPECT_EQ(rowsAt(100), (std::vector<std::int64_t>{1, 2, 1}));
    const LineLayout* shortLine = &layout.Line(0_line);
    EXPECT_EQ(rowsAt(50), (std::vector<std::int64_t>{1, 3, 2}));
    EXPECT_EQ(&layout.Line(0_line), shortLine);  // it fits both widths: kept
    EXPECT_EQ(rowsAt(0), (std::vector<std::int64_t>{1, 1, 1}));
    EXPECT_EQ(layout.Line(1_line).RowCount(), 1);
    EXPECT_EQ(layout.Line(2_line).RowCount(), 1);
    EXPECT_EQ(rowsAt(20), (std::vector<std::int64_t>{2, 8, 3}));
    EXPECT_EQ(rowsAt(1000), (std::vector<std::int64_t>{1, 1, 1}));
}

TEST(ViewLayoutTest, KeepsTheLinesInUseWhileFarMoreLinesThanItKeepsAreLaidOut) {
    // Lines of 1 to 30 cells; wrapped at 10 cells a row they have 1 to 3 rows.
    constexpr LineIndex kLines(5000);
    std::string text;
    for (LineIndex line(0); line < kLines; ++line) text += std::string(static_cast<std::size_t>(1 + line.get() % 30), 'a') + "\r\n";
    const DocumentText document(text);
    FixedConfig font;
    font.WrapAt(50);
    const ViewLayout layout(document, font.config);
    const auto rowsOf = [](LineIndex line) { return (1 + line.get() % 30 + 9) / 10; };
    const LineLayout* inUse = &layout.Line(0_line);
    for (LineIndex line(1); line < kLines; ++line) {
        ASSERT_EQ(layout.RowsOf(line), rowsOf(line)) << "line " << line;
        ASSERT_EQ(&layout.Line(0_line), inUse) << "dropped after line " << line;
    }
    // The lines dropped on the way are laid out again alike.
    for (LineIndex line(1); line < kLines; line += 7) EXPECT_EQ(layout.RowsOf(line), rowsOf(line)) << line;
}

TEST(ViewLayoutTest, AFontChangeLaysOutEveryLineInTheNewFont) {
    // A font of twice the advances of the fixed font.
    struct WideFont final : FontMetricsSource, FontMetrics {
        double AdvanceOf(char16_t) const override { return 10; }
        double HalfWidth() const override { return 10; }
        int LineHeight() const override { return 20; }
        int Ascent() const override { return 16; }
        std::shared_ptr<const FontMetrics> MetricsFor(const FontSpec& spec) const override {
            if (spec.points == 9) return fixed.MetricsFor(spec);
            return std::shared_ptr<const FontMetrics>(std::shared_ptr<const FontMetrics>(), this);
        }
        FixedFont fixed;
    } fonts;
    RendererConfig config(fonts, {"ＭＳ Ｐゴシック", 9}, false);
    const DocumentText document("abcd");
    const ViewLayout layout(document, config);
    EXPECT_EQ(layout.Line(0_line).XOfChar(4_ch), 20);
    config.Apply({"ＭＳ Ｐゴシック", 18}, false);
    EXPECT_EQ(config.LineHeight(), 20);
    EXPECT_EQ(layout.Line(0_line).XOfChar(4_ch), 40);
    EXPECT_EQ(layout.ContentWidth(), 40);
}

}  // namespace
}  // namespace velmora
