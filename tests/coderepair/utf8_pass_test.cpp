/*
 * Checks the conversion of UTF-8 to code page 932 in place, where bytes that are not well-formed
 * UTF-8 stay as they are. The pass returns the new length, and the caller cuts the buffer to it.
 * Scripted hooks supply the viewer's text length, count the pumps and request an abort, which
 * shows where the pass stops and that the unconverted rest is kept.
 */
#include "coderepair/utf8_pass.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "coderepair/repair_test_support.h"

namespace velmora {
namespace {

using testing::Hex;
using testing::RunUtf8Pass;
using testing::kFreeStretches;
using testing::ScriptedHooks;
using testing::ToHex;

struct Example {
    const char* what;
    const char* utf8;
    const char* cp932;
};

// A well-formed character without a code becomes 81 AC, while malformed bytes are copied: C3 A9
// gives 81 AC, but the overlong C0 AF stays C0 AF. That is also why text already in Shift-JIS
// survives next to UTF-8. No row's output is longer than its input, so the result fits the same
// buffer.
const Example kExamples[] = {
    {"kana and kanji", "E3 81 82 E6 BC A2 E5 AD 97 0D 0A", "82 A0 8A BF 8E 9A 0D 0A"},
    {"ASCII and CR LF stay", "41 5C 7E 0D 0A 7F 0D 0A", "41 5C 7E 0D 0A 7F 0D 0A"},
    {"a byte-order mark at the start goes", "EF BB BF E3 81 82 0D 0A", "82 A0 0D 0A"},
    {"a byte-order mark further in is a character", "41 EF BB BF 0D 0A", "41 81 AC 0D 0A"},
    {"JIS X 0208 before NEC row 13", "E2 89 92 0D 0A", "81 E0 0D 0A"},
    {"NEC row 13 before the IBM extensions", "E2 85 A0 0D 0A", "87 54 0D 0A"},
    {"the IBM extensions before NEC's copy of them", "E2 85 B0 0D 0A", "FA 40 0D 0A"},
    {"wave dash", "E3 80 9C 0D 0A", "81 60 0D 0A"},
    {"full-width tilde, its twin", "EF BD 9E 0D 0A", "81 60 0D 0A"},
    {"double vertical line", "E2 80 96 0D 0A", "81 61 0D 0A"},
    {"minus sign", "E2 88 92 0D 0A", "81 7C 0D 0A"},
    {"cent and pound signs", "C2 A2 C2 A3 0D 0A", "81 91 81 92 0D 0A"},
    {"not sign", "C2 AC 0D 0A", "81 CA 0D 0A"},
    {"em dash", "E2 80 94 0D 0A", "81 5C 0D 0A"},
    {"half-width katakana become single bytes", "EF BD A1 EF BD B1 EF BE 9F 0D 0A",
     "A1 B1 DF 0D 0A"},
    {"a character the code page lacks", "C3 A9 F0 9F 98 80 0D 0A", "81 AC 81 AC 0D 0A"},
    {"Shift-JIS bytes stay", "82 A0 E3 81 82 8A BF 0D 0A", "82 A0 82 A0 8A BF 0D 0A"},
    {"an overlong form stays", "C0 AF E0 80 AF 0D 0A", "C0 AF E0 80 AF 0D 0A"},
    {"a surrogate stays", "ED A0 80 0D 0A", "ED A0 80 0D 0A"},
    {"beyond U+10FFFF stays", "F4 90 80 80 0D 0A", "F4 90 80 80 0D 0A"},
    {"a sequence cut by a line break stays", "E3 81 0D 0A", "E3 81 0D 0A"},
    {"a truncated sequence at the end stays", "41 0D 0A E3 81", "41 0D 0A E3 81"},
    {"a whole character at the very end converts", "0D 0A E3 81 82", "0D 0A 82 A0"},
};

TEST(Utf8PassTest, ConvertsTheWorkedExamples) {
    for (const Example& e : kExamples)
        for (const long free : kFreeStretches)
            EXPECT_EQ(ToHex(RunUtf8Pass(Hex(e.utf8), free)), e.cp932)
                << e.what << ", " << free << " free";
}

TEST(Utf8PassTest, PumpsOncePerCharacterAndEndsWhenAnAbortIsRequested) {
    // Five characters: two kana of three bytes, A, CR and LF. CR and LF count separately here,
    // whereas the UTF-16 pass takes them in one iteration.
    const std::string text = Hex("E3 81 82 E3 81 84 41 0D 0A");
    ScriptedHooks counting{static_cast<std::int64_t>(text.size())};
    std::string copy = text;
    coderepair::Utf8Pass(std::span<char>(copy), counting);
    EXPECT_EQ(counting.pumps, 5);

    ScriptedHooks aborting{static_cast<std::int64_t>(text.size())};
    aborting.atPump[2] = [](ScriptedHooks& h) { h.aborted = true; };
    copy = text;
    // Two kana shrink from 6 bytes to 4, so the unconverted 41 0D 0A moves down to offset 4 and
    // the returned length is 7.
    copy.resize(coderepair::Utf8Pass(std::span<char>(copy), aborting));
    // The iteration of the second pump still runs; then the pass ends and the rest stays.
    EXPECT_EQ(ToHex(copy), "82 A0 82 A2 41 0D 0A");
    EXPECT_EQ(aborting.pumps, 2);
}

TEST(Utf8PassTest, AShorterViewerTextEndsThePassEarlier) {
    // L is 4: the iteration at 0 starts before L - 2, the one at 3 holds a character that ends
    // beyond L.
    const std::string text = Hex("E3 81 82 E3 81 84");
    ScriptedHooks hooks{4};
    std::string copy = text;
    // The length of 4 limits what is converted, not what is kept: the second kana's three bytes
    // follow the converted two, which leaves 5 bytes.
    copy.resize(coderepair::Utf8Pass(std::span<char>(copy), hooks));
    EXPECT_EQ(ToHex(copy), "82 A0 E3 81 84");
}

}  // namespace
}  // namespace velmora
