/*
 * Checks how file names of unknown encoding become UTF-8 for display. DisplayNameUtf8 converts a
 * whole name or gives nothing, DisplayTextUtf8 converts a message of mixed encodings piece by
 * piece, and IsValidUtf8 decides what counts as UTF-8.
 */
#include "browser/display_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velmora {
namespace {

struct NameCase {
    const char* what;
    std::string bytes;
    // Empty when the bytes are neither valid UTF-8 nor assigned characters of code page 932.
    std::optional<std::string> shown;
};

TEST(DisplayNameTest, ShowsUtf8AsItIsCodePage932DecodedAndLeavesTheRestToTheFileSystem) {
    // The first Shift-JIS case and the UTF-8 case give the same result, one by decoding and one
    // unchanged.
    const NameCase cases[] = {
        {"ASCII", "a.txt", "a.txt"},
        {"UTF-8", "\xE3\x81\x82.txt", "\xE3\x81\x82.txt"},
        {"Shift-JIS of あ.txt", "\x82\xA0.txt", "\xE3\x81\x82.txt"},
        {"half-width katakana", "\xB1\xB2.txt", "\xEF\xBD\xB1\xEF\xBD\xB2.txt"},
        {"a Shift-JIS caption", "\x8A\xBF\x8E\x9A.txt - Velmora ver.1.13",
         "\xE6\xBC\xA2\xE5\xAD\x97.txt - Velmora ver.1.13"},
        {"an unassigned pair", "\x85\x40.txt", std::nullopt},
        {"a lone lead byte at the end", "a\x82", std::nullopt},
        {"0xFF", "\xFF.txt", std::nullopt},
    };
    for (const NameCase& c : cases) EXPECT_EQ(DisplayNameUtf8(c.bytes), c.shown) << c.what;
}

TEST(DisplayNameTest, AMessageShowsItsOwnWordsAndTheNameWithinItEachInTheirEncoding) {
    // "ﾌｧｲﾙ " and " は開けません" are the program's UTF-8; the name between is Shift-JIS "表.txt".
    const std::string message =
        "\xEF\xBE\x8C\xEF\xBD\xA7\xEF\xBD\xB2\xEF\xBE\x99 \x95\x5C.txt "
        "\xE3\x81\xAF\xE9\x96\x8B\xE3\x81\x91\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93";
    EXPECT_EQ(DisplayTextUtf8(message),
              "\xEF\xBE\x8C\xEF\xBD\xA7\xEF\xBD\xB2\xEF\xBE\x99 \xE8\xA1\xA8.txt "
              "\xE3\x81\xAF\xE9\x96\x8B\xE3\x81\x91\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93");
    EXPECT_EQ(DisplayTextUtf8("plain"), "plain");
    // A message must be shown whatever it holds, so the lone lead byte becomes U+FFFD here, where
    // DisplayNameUtf8 gives nothing.
    EXPECT_EQ(DisplayTextUtf8("a\x82"), "a\xEF\xBF\xBD");
}

TEST(DisplayNameTest, Utf8IsShortestFormWithoutSurrogates) {
    // Four bytes for U+1F600, beyond the 16-bit range, are accepted.
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(IsValidUtf8("\xE0\x80\xAF"));      // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
    EXPECT_FALSE(IsValidUtf8("\xE3\x81"));          // cut short
}

}  // namespace
}  // namespace velmora
