#include "viewer/clipboard_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "viewer/cp932.h"

namespace velmora {
namespace {

struct ClipboardCase {
    const char* name;
    std::string bytes;
    std::u16string lineBreak;
    std::u16string expected;
};

class ClipboardTextTest : public ::testing::TestWithParam<ClipboardCase> {};

TEST_P(ClipboardTextTest, DecodesWithTheViewsTableAndTheGivenLineBreak) {
    EXPECT_EQ(ClipboardText(GetParam().bytes, GetParam().lineBreak), GetParam().expected);
}

TEST_P(ClipboardTextTest, PiecesOfAnySizeGiveTheSameText) {
    const std::string& bytes = GetParam().bytes;
    const CopiedText copied(DocumentBytes(std::string(bytes)), bytes, GetParam().lineBreak);
    ASSERT_EQ(copied.SourceSize(), bytes.size());
    // A piece of one byte ends after a pair or a CR LF that it begins.
    for (const std::size_t pieceBytes : {1, 2, 3, 5}) {
        std::u16string text;
        std::size_t pieces = 0;
        for (std::size_t from = 0; from < bytes.size(); ++pieces) {
            const std::size_t end = copied.AppendPiece(from, pieceBytes, text);
            ASSERT_GT(end, from);
            ASSERT_LE(end, std::min(bytes.size(), from + pieceBytes + 1));
            from = end;
        }
        EXPECT_EQ(text, GetParam().expected) << pieceBytes << "-byte pieces";
        EXPECT_GE(pieces, bytes.size() / (pieceBytes + 1));
    }
    EXPECT_EQ(platform::WholeText(copied), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardTextTest,
    ::testing::Values(
        // 日本 CR LF 語 ｶﾅ, with the break of Linux and of Windows.
        ClipboardCase{"LinuxBreaks", "\x93\xFA\x96\x7B\r\n\x8C\xEA\xB6\xC5", u"\n", u"日本\n語ｶﾅ"},
        ClipboardCase{"WindowsBreaks", "a\r\n\r\nb\r\n", u"\r\n", u"a\r\n\r\nb\r\n"},
        // A lone CR or LF, a tab and the backslash and tilde bytes stay as they are.
        ClipboardCase{"LoneBreaksAndAscii", "a\rb\nc\t\\~\r", u"\n", u"a\rb\nc\t\\~\r"},
        // An unassigned pair is one mark; a byte of no character is one; so is a lead byte
        // without a trail byte, which never takes the CR LF after it.
        ClipboardCase{"InvalidBytes", "\x85\x40|\x80\xA0\xFD|\x82\r\n\x82", u"\n",
                      u"\uFFFD|\uFFFD\uFFFD\uFFFD|\uFFFD\n\uFFFD"},
        ClipboardCase{"Empty", "", u"\n", u""}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace velmora
