// Character offsets as an accessibility client counts them, against a plain walk of the text
// one character at a time.
#include "viewer/layout/char_offsets.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "viewer/cp932.h"
#include "viewer/document_text.h"

namespace velmora {
namespace {

// The byte position of every character start, and the text's end last.
std::vector<Position> CharacterStarts(const DocumentText& document) {
    std::vector<Position> starts;
    const std::string_view bytes = document.Bytes();
    for (std::size_t p = 0; p < bytes.size();) {
        starts.push_back(Position(static_cast<std::int64_t>(p)));
        const bool crLf = bytes[p] == '\r' && p + 1 < bytes.size() && bytes[p + 1] == '\n';
        p += crLf ? 2 : static_cast<std::size_t>(cp932::CharLength(bytes, p));
    }
    starts.push_back(document.End());
    return starts;
}

// Checks the conversions at every `step`-th character and at the text's end.
void ExpectSameAsWalk(const std::string& text, std::size_t step) {
    const DocumentText document(text);
    const CharOffsets offsets(document);
    const std::vector<Position> starts = CharacterStarts(document);
    ASSERT_EQ(offsets.Count(), static_cast<std::int64_t>(starts.size()) - 1);
    const auto expectAt = [&](std::size_t i) {
        const CharOffset offset(static_cast<std::int64_t>(i));
        ASSERT_EQ(offsets.PositionOf(offset), starts[i]) << "offset " << i;
        ASSERT_EQ(offsets.OffsetOf(starts[i]), offset) << "position " << starts[i].get();
        // The second byte of a two-byte character or of a line break belongs to it.
        if (i + 1 < starts.size() && starts[i + 1] - starts[i] == 2) {
            ASSERT_EQ(offsets.OffsetOf(starts[i] + 1), offset)
                << "position " << starts[i].get() + 1;
        }
    };
    for (std::size_t i = 0; i < starts.size(); i += step) expectAt(i);
    expectAt(starts.size() - 1);
}

TEST(CharOffsetsTest, CountsEachCharacterAndLineBreakOnce) {
    const std::string kanji = "\x93\xFA\x96\x7B";  // 日本
    const std::string cases[] = {
        "",
        "a",
        "ab\r\ncd\r\n",
        kanji + "\r\n\r\n" + kanji,
        // Half-width katakana are one byte each; a lead byte before a line break, before a byte
        // that is no trail byte and at the end stands alone.
        "\xB6\xC0" + kanji + "\x82\r\n\x82\x20\x82",
        // A trail byte that could also lead is taken as the trail of the pair before it.
        "\x82\x9F\x81\x81\x81",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        ExpectSameAsWalk(text, 1);
    }
}

TEST(CharOffsetsTest, ALargeTextCountedInPartsMeetsTheWalkEverywhere) {
    // Random bytes of every class around lines of every length, with one line of several
    // mebibytes that spans where the parts would otherwise be cut.
    std::mt19937 random(23);
    const std::string pieces[] = {"\x93\xFA", "\x82\xB1", "\xB6", "a",
                                  "\x81",     "\x9F\x40", " ",    "\x82\x9F\x81"};
    std::string text;
    const auto appendPieces = [&](std::size_t bytes) {
        const std::size_t until = text.size() + bytes;
        while (text.size() < until) text += pieces[random() % std::size(pieces)];
    };
    while (text.size() < (std::size_t{6} << 20)) {
        appendPieces(random() % 200);
        text += "\r\n";
    }
    appendPieces(std::size_t{7} << 20);
    while (text.size() < (std::size_t{18} << 20)) {
        appendPieces(random() % 5000);
        text += "\r\n";
    }
    ExpectSameAsWalk(text, 9973);
}

}  // namespace
}  // namespace velmora
