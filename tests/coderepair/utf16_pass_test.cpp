/*
 * Checks the conversion of UTF-16 text to code page 932 within one buffer. A table of small inputs
 * fixes the result for each kind of unit, in both byte orders and with different amounts of free
 * space. Scripted hooks then count the pumps and request an abort, and a long text split into
 * stretches must give the same bytes as the baseline run.
 */
#include "coderepair/utf16_pass.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "coderepair/repair_test_support.h"

namespace velmora {
namespace {

using coderepair::Utf16Order;
using testing::Hex;
using testing::kFreeStretches;
using testing::RunUtf16Pass;
using testing::ScriptedHooks;
using testing::Swapped;
using testing::ToHex;

struct Example {
    const char* what;
    const char* utf16le;
    const char* cp932;
};

// Inputs are written little-endian. 81 AC stands in for whatever can't be converted, once per
// character and not per unit: in 3D D8 3D D8 00 DE the first high surrogate is alone and gives
// one, the pair after it gives the second.
const Example kExamples[] = {
    {"kana and kanji", "42 30 22 6F 57 5B 0D 00 0A 00", "82 A0 8A BF 8E 9A 0D 0A"},
    {"the mark at the start goes", "FF FE 42 30 0D 00 0A 00", "82 A0 0D 0A"},
    {"a mark further in is a character", "41 00 FF FE 0D 00 0A 00", "41 81 AC 0D 0A"},
    {"a lone LF becomes CR LF", "41 00 0A 00 42 00", "41 0D 0A 42"},
    {"a lone CR becomes CR LF", "41 00 0D 00 42 00 0D 00", "41 0D 0A 42 0D 0A"},
    {"CR CR LF is two breaks", "0D 00 0D 00 0A 00", "0D 0A 0D 0A"},
    {"ASCII stays", "41 00 5C 00 7E 00 09 00", "41 5C 7E 09"},
    {"half-width katakana become single bytes", "61 FF 71 FF 9F FF", "A1 B1 DF"},
    {"wave dash and its twin", "1C 30 5E FF", "81 60 81 60"},
    {"a surrogate pair is one character the code page lacks", "3D D8 00 DE 41 00", "81 AC 41"},
    {"a lone high surrogate", "3D D8 41 00", "81 AC 41"},
    {"a lone low surrogate", "00 DE 41 00", "81 AC 41"},
    {"two high surrogates, then a low one", "3D D8 3D D8 00 DE", "81 AC 81 AC"},
    {"a high surrogate at the end", "41 00 3D D8", "41 81 AC"},
    {"a byte left over at an odd end", "42 30 41", "82 A0 81 AC"},
    {"a character the code page lacks", "E9 00 0D 00 0A 00", "81 AC 0D 0A"},
    {"the private-use character that one table maps to the bytes of No.", "6F F8", "81 AC"},
    {"the mark alone", "FF FE", ""},
    {"empty", "", ""},
};

TEST(Utf16PassTest, ConvertsTheWorkedExamplesInEitherByteOrder) {
    for (const Example& e : kExamples) {
        // The free space must not show in the result, so each amount is held to the same expected
        // bytes.
        for (const long free : kFreeStretches) {
            EXPECT_EQ(ToHex(RunUtf16Pass(Hex(e.utf16le), Utf16Order::kLittleEndian, free)), e.cp932)
                << e.what << ", " << free << " free";
            EXPECT_EQ(ToHex(RunUtf16Pass(Swapped(Hex(e.utf16le)), Utf16Order::kBigEndian, free)),
                      e.cp932)
                << e.what << " big-endian, " << free << " free";
        }
    }
}

TEST(Utf16PassTest, PumpsOncePerCharacterAndEndsWhenAnAbortIsRequested) {
    // The mark, あ, a surrogate pair, A and CR LF: five iterations.
    const std::string text = Hex("FF FE 42 30 3D D8 00 DE 41 00 0D 00 0A 00");
    ScriptedHooks counting{std::int64_t{1} << 40};
    // The span covers 14 of the 16 bytes in copy. Output can outgrow its input: in the table an
    // odd end turns 3 bytes into 4.
    std::string copy = text + "  ";
    coderepair::Utf16Pass(std::span<char>(copy.data(), text.size()), Utf16Order::kLittleEndian,
                          counting);
    EXPECT_EQ(counting.pumps, 5);

    ScriptedHooks aborting{std::int64_t{1} << 40};
    aborting.atPump[2] = [](ScriptedHooks& h) { h.aborted = true; };
    // The pass works in the buffer it is given, so the second run needs the text afresh.
    copy = text + "  ";
    coderepair::Utf16Pass(std::span<char>(copy.data(), text.size()), Utf16Order::kLittleEndian,
                          aborting);
    EXPECT_EQ(aborting.pumps, 2);
}

TEST(Utf16PassTest, RunningAheadOnWorkersConvertsAsOneIterationAfterAnother) {
    // Lines of kana with surrogate pairs, lone surrogates and breaks of every form, so that
    // stretches start after each kind of unit and end next to a CR or a high surrogate.
    std::string line;
    // The pieces add up to 30 bytes, and their order makes the cases: 0D 00 before 3D D8 is a lone
    // CR, and 3D D8 before 46 30 a lone high surrogate.
    for (const char* piece : {"42 30 44 30", "3D D8 00 DE", "0D 00", "3D D8", "46 30 0A 00",
                              "00 DE 0D 00 0A 00", "22 6F 57 5B 41 00 0A 00"})
        line += Hex(piece);
    std::string text = Hex("FF FE");
    while (text.size() < 200000) text += line;
    const std::string expected = RunUtf16Pass(text);
    // 64 and 30 share only the factor 2, so cuts every 64 bytes would fall before each of a line's
    // 15 units in turn. Comparing inside EXPECT_TRUE keeps a failure from printing some 200,000
    // bytes.
    for (const std::int64_t stretch : {64, 1000, 4096})
        for (const long free : {0L, 3L, 1L << 20})
            EXPECT_TRUE(RunUtf16Pass(text, Utf16Order::kLittleEndian, free, stretch) == expected)
                << stretch << "-byte stretches, " << free << " free";
}

}  // namespace
}  // namespace velmora
