/*
 * Checks the EUC-JP pass and the two ISO-2022-JP passes on exact bytes, then the ways they meet a
 * window that changes under them. The table cases go through helpers that give the pass a copy of
 * the text and a quiet window of the same length, and compare the result in hexadecimal. The pair
 * arithmetic is checked apart from the passes, with the single-pair functions as the measure for
 * the lookup tables and the eight-pair blocks. The remaining tests hand the passes a
 * ScriptedHooks, whose pumps can change the length L or ask for the stop; both JIS passes share
 * one, so the second starts from the window state the first left.
 */
#include "coderepair/repair_passes.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>

#include "coderepair/repair_test_support.h"

namespace velmora {
namespace {

using testing::Hex;
using testing::RunEucPass;
using testing::RunFirstJisPass;
using testing::RunJisPasses;
using testing::ScriptedHooks;
using testing::ToHex;

// Both texts are hexadecimal, so a case can hold a zero byte or a broken character. `after` is
// compared as a string with ToHex's output, so it must be in upper case with single spaces; `why`
// only labels a failure.
struct EucCase {
    const char* before;
    const char* after;
    const char* why;
};

// The rows agree on one rule, in hexadecimal. The first byte becomes (first + 1) / 2 + 30, or + 70
// from DF on. The second loses 2 after an even first byte; after an odd one it loses 61, or 60
// from E0 on. So A4 A2 gives A5 / 2 + 30 = 82 and A2 - 2 = A0, and DF A1 gives E0 40. The last two
// bytes are stricter: A4 0D is converted in mid-text, but A4 41 at the very end stays.
TEST(EucPassTest, ConvertsByTheTable) {
    const EucCase cases[] = {
        {"A4 A2 0D 0A", "82 A0 0D 0A", "あ, first byte even"},
        {"A5 A2 0D 0A", "83 41 0D 0A", "ア, first byte odd, second at most DF"},
        {"B1 E0 0D 0A", "89 80 0D 0A", "園, first byte odd, second E0 or more"},
        {"B4 C1 BB FA 0D 0A", "8A BF 8E 9A 0D 0A", "漢字"},
        {"DF A1 0D 0A", "E0 40 0D 0A", "漾, first byte DF or more"},
        {"41 42 A4 A2 43 0D 0A", "41 42 82 A0 43 0D 0A", "ASCII stays"},
        {"8E B1 0D 0A", "B1 0D 0A", "half-width katakana becomes its single byte"},
        {"8E B1 8E B2 A4 A2 0D 0A", "B1 B2 82 A0 0D 0A", "the text after katakana moves up"},
        {"8F B0 A1 0D 0A", "81 AC 0D 0A", "JIS X 0212 becomes the geta mark"},
        {"0D 0A A4 A2", "0D 0A 82 A0", "a character in the last two bytes"},
        {"0D 0A 8E B1", "0D 0A B1", "katakana in the last two bytes"},
        {"41 8F B0 A1", "41 81 AC", "JIS X 0212 in the last three bytes"},
        {"41 A4 0D 0A", "41 82 0B 0A", "a lone high byte takes the CR as its second byte"},
        {"82 A0 0D 0A", "71 9E 0D 0A", "Shift-JIS text is garbled like any other"},
        {"81 61 0D 0A", "71 00 0D 0A", "a conversion can produce a zero byte"},
        {"8E 41 0D 0A", "77 3F 0D 0A", "0x8E without a katakana byte starts a pair"},
        {"8F B0 0D 0A", "78 4F 0D 0A", "0x8F without two character bytes starts a pair"},
        {"A4 A2 A4 41", "82 A0 A4 41", "garbage in the last two bytes stays"},
        {"8F B0 A1 8F", "81 AC 8F", "a lone high byte at the end stays, after a shorter text"},
        {"0D 0A A4", "0D 0A A4", "a high byte as the last byte stays"},
        {"41 42", "41 42", "two bytes of ASCII"},
        {"A4", "A4", "one high byte"},
        {"", "", "empty"},
    };
    // A stretch of 0 pumps on each iteration; the longer ones let the pass run on without pumping,
    // and the bytes must not depend on that.
    for (const long free : testing::kFreeStretches)
        for (const EucCase& c : cases)
            EXPECT_EQ(ToHex(RunEucPass(Hex(c.before), free)), c.after)
                << c.why << ": " << c.before << " (stretches of " << free << ")";
}

// `afterFirstPass` still holds the escape sequences, since the first pass keeps the length;
// `afterSecondPass` is the result of both passes, with each removed ESC gone together with the two
// bytes after it.
struct JisCase {
    const char* before;
    const char* afterFirstPass;
    const char* afterSecondPass;
    const char* why;
};

// The first pass converts the two bytes after ESC $ like a pair, so 24 42 turns into 82 C0 behind
// the ESC; this does no harm because the second pass drops those three bytes. The second pass
// measures the end of the text by L, which does not shrink with the text: in 1B 28 42 41 0D 0A 1B
// 24 the last ESC moves from offset 6 to offset 3, well inside L = 8, and is removed, while in 41
// 42 0D 0A 1B 24 it stays at offset 4 of 6 and is kept.
TEST(JisPassesTest, ConvertByTheTable) {
    const JisCase cases[] = {
        {"1B 24 42 24 22 1B 28 42 0D 0A", "1B 82 C0 82 A0 1B 28 42 0D 0A", "82 A0 0D 0A", "あ"},
        {"1B 24 42 34 41 3B 7A 1B 28 42 0D 0A", "1B 82 C0 8A BF 8E 9A 1B 28 42 0D 0A",
         "8A BF 8E 9A 0D 0A", "漢字"},
        {"1B 24 40 24 22 1B 28 4A 0D 0A", "1B 82 BE 82 A0 1B 28 4A 0D 0A", "82 A0 0D 0A",
         "ESC $ @ and ESC ( J"},
        {"1B 24 42 24 22 0D 0A 24 24 1B 28 42 0D 0A", "1B 82 C0 82 A0 77 29 82 A2 1B 28 42 0D 0A",
         "82 A0 77 29 82 A2 0D 0A", "CR LF inside two-byte mode is converted as a pair"},
        {"1B 28 49 31 32 1B 28 42 0D 0A", "1B 28 49 B1 B2 1B 28 42 0D 0A", "B1 B2 0D 0A",
         "ESC ( I: half-width katakana"},
        {"1B 28 49 21 5F 60 0D 0A 31 1B 28 42 31", "1B 28 49 A1 DF 60 0D 0A B1 1B 28 42 31",
         "A1 DF 60 0D 0A B1 31",
         "katakana mode lifts 21 to 5F only, across lines, until the next designation"},
        {"1B 24 42 24 22 24 1B 28 42 0D 0A", "1B 82 C0 82 A0 82 99 84 C0 0D 0A",
         "82 A0 82 99 84 C0 0D 0A", "an odd run swallows the ESC of ESC ( B"},
        {"1B 24 42 24 22 24 24", "1B 82 C0 82 A0 82 A2", "82 A0 82 A2",
         "a run that ends with the text converts whole"},
        {"1B 28 49 31", "1B 28 49 B1", "B1", "katakana as the last byte"},
        {"41 1B 58 42 43 0D 0A", "41 1B 58 42 43 0D 0A", "41 43 0D 0A",
         "ESC and another byte in one-byte mode"},
        {"1B 24 42 24 22 1B 58 24 24 22 1B 28 42 0D 0A",
         "1B 82 C0 82 A0 1B 9C A2 82 A0 1B 28 42 0D 0A", "82 A0 82 A0 0D 0A",
         "ESC and another byte in two-byte mode: the two bytes after it form a pair"},
        {"41 42 0D 0A 1B 24", "41 42 0D 0A 1B 24", "41 42 0D 0A 1B 24",
         "ESC $ at the very end stays"},
        {"1B 28 42 41 0D 0A 1B 24", "1B 28 42 41 0D 0A 1B 24", "41 0D 0A",
         "an ESC in the last two bytes goes when an earlier sequence went"},
        {"41 42 0D 0A", "41 42 0D 0A", "41 42 0D 0A", "ASCII stays"},
        {"1B 24", "1B 24", "1B 24", "two bytes"},
        {"", "", "", "empty"},
    };
    for (const long free : testing::kFreeStretches) {
        for (const JisCase& c : cases) {
            EXPECT_EQ(ToHex(RunFirstJisPass(Hex(c.before), free)), c.afterFirstPass)
                << c.why << ": " << c.before << " (stretches of " << free << ")";
            // This starts again from `before`, not from the first pass's result above, so an error
            // in the first pass can fail both checks.
            EXPECT_EQ(ToHex(RunJisPasses(Hex(c.before), free)), c.afterSecondPass)
                << c.why << ": " << c.before << " (stretches of " << free << ")";
        }
    }
}

TEST(PassIterationTest, StretchesWithoutPumpCallsConvertAsIterationsOneByOne) {
    // Garbage rich in what the passes look at: ESC, designations, katakana, high bytes, breaks.
    const std::string alphabet = Hex("1B 24 28 42 40 4A 49 21 5F 60 7E 8E 8F A1 DF FE 0D 0A 41");
    // The fixed seed gives the same 300 texts on each run, so a failure can be repeated.
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 0 to 199, so empty texts and texts too short for a pair or a sequence
        // can come up as well.
        std::string text(static_cast<std::size_t>(random() % 200), ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        // Without free iterations the pass pumps on each one; these two results are the measure
        // for the stretches below.
        const std::string euc = RunEucPass(text);
        const std::string jis = RunJisPasses(text);
        for (const long free : testing::kFreeStretches) {
            ASSERT_EQ(RunEucPass(text, free), euc) << ToHex(text) << " (stretches of " << free << ")";
            ASSERT_EQ(RunJisPasses(text, free), jis) << ToHex(text) << " (stretches of " << free << ")";
        }
    }
}

// The return value is the number of leading pairs converted, 8 for a full block, and the caller
// can rely on no more output than that.
TEST(PairRuleTest, EightPairsAtOnceGiveTheRulesResultForEveryPair) {
    // Both forms, the plain one and the one the build uses (SSE2 where it can).
    for (unsigned (*convertEight)(const unsigned char*, unsigned char*) :
         {&blocks::JisPairsToShiftJisPlain, &blocks::JisPairsToShiftJis}) {
        // Every pair, eight to a block; the pairs before one that starts with an ESC are converted.
        for (int j1 = 0; j1 < 256; ++j1) {
            // The second bytes go up by one within a block, so 32 blocks cover the 256 pairs of
            // one first byte.
            for (int j2 = 0; j2 < 256; j2 += 8) {
                std::uint8_t block[16];
                for (int i = 0; i < 8; ++i) {
                    block[2 * i] = static_cast<std::uint8_t>(j1);
                    block[2 * i + 1] = static_cast<std::uint8_t>(j2 + i);
                }
                std::uint8_t converted[16];
                ASSERT_EQ(convertEight(block, converted), j1 == 0x1B ? 0u : 8u) << j1;
                // With 1B as first byte nothing is converted and `converted` was never filled, so
                // the loop must not read it.
                for (int i = 0; j1 != 0x1B && i < 8; ++i) {
                    const coderepair::BytePair expected =
                        coderepair::JisToShiftJis(static_cast<std::uint8_t>(j1), static_cast<std::uint8_t>(j2 + i));
                    ASSERT_EQ(converted[2 * i], expected.first) << j1 << " " << j2 + i;
                    ASSERT_EQ(converted[2 * i + 1], expected.second) << j1 << " " << j2 + i;
                }
            }
        }
        // An ESC taken into a pair as its second byte is converted like any other byte; one where
        // a pair starts ends the pairs converted.
        const std::string escapes = Hex("24 1B 24 22 24 22 1B 24 24 22 1B 22 24 22 24 22");
        // The pairs are 24 1B, 24 22, 24 22, 1B 24 and four more: the fourth starts with the ESC,
        // so the count is 3 and only the first 6 output bytes are compared. The 1B inside the
        // first pair becomes 1B + 7E = 99.
        std::uint8_t converted[16];
        EXPECT_EQ(convertEight(reinterpret_cast<const std::uint8_t*>(escapes.data()), converted), 3u);
        EXPECT_EQ(ToHex(std::string_view(reinterpret_cast<const char*>(converted), 6)), "82 99 82 A0 82 A0");
    }
}

TEST(PairRuleTest, TheLookupTablesGiveTheRulesResultForEveryPair) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const auto first = static_cast<std::uint8_t>(a);
            const auto second = static_cast<std::uint8_t>(b);
            // A byte below 80 is ASCII in EUC-JP and starts no pair, so the EUC table is compared
            // only for the upper half of first bytes. The JIS table is compared for all 65536
            // pairs, those that start with an ESC included.
            if (a >= 0x80) {
                ASSERT_EQ(coderepair::detail::kEucPairs(first, second),
                          coderepair::EucToShiftJis(first, second))
                    << a << " " << b;
            }
            ASSERT_EQ(coderepair::detail::kJisPairs(first, second),
                      coderepair::JisToShiftJis(first, second))
                << a << " " << b;
        }
    }
}

// Eight EUC-JP characters "あ".
std::string EightEucCharacters() { return Hex("A4 A2 A4 A2 A4 A2 A4 A2 A4 A2 A4 A2 A4 A2 A4 A2"); }

// A character counts as one iteration however many bytes it has. L is read once at the start and
// again only when a pump reports a dispatch, so a pass relies on the pump's return value to learn
// that the window may have changed.
TEST(PassIterationTest, PumpsOncePerIterationAndReadsTheWindowOnlyAfterADispatch) {
    std::string text = Hex("41 A4 A2 8E B1 0D 0A");
    ScriptedHooks hooks{static_cast<std::int64_t>(text.size())};
    coderepair::EucPass(std::span<char>(text), hooks);
    EXPECT_EQ(hooks.pumps, 5);  // 41, A4 A2, 8E B1, 0D, 0A
    EXPECT_EQ(hooks.windowReads, 1);

    // The action does nothing, but its presence makes the second pump return true, which is what
    // counts as a dispatch.
    hooks.atPump[2] = [](ScriptedHooks&) {};
    // Actions are keyed by pump number, so the count must restart: left at 5, it would never come
    // to 2 again.
    hooks.pumps = hooks.windowReads = 0;
    text = Hex("41 A4 A2 8E B1 0D 0A");
    coderepair::EucPass(std::span<char>(text), hooks);
    EXPECT_EQ(hooks.windowReads, 2);
}

TEST(PassIterationTest, AnAbortInsideAPumpEndsThePassAfterThatIteration) {
    std::string text = EightEucCharacters();
    ScriptedHooks hooks{static_cast<std::int64_t>(text.size())};
    hooks.atPump[3] = [](ScriptedHooks& h) { h.aborted = true; };
    // The stop does not cut the text: three of the eight pairs are converted, and the returned
    // length still covers all 16 bytes.
    text.resize(coderepair::EucPass(std::span<char>(text), hooks));
    EXPECT_EQ(ToHex(text), "82 A0 82 A0 82 A0 A4 A2 A4 A2 A4 A2 A4 A2 A4 A2");
    EXPECT_EQ(hooks.pumps, 3);

    // The second JIS pass after an aborted first one ends at its first iteration.
    std::string jis = Hex("1B 24 42 24 22 24 22 1B 28 42");
    // A new window clears the counts, the stop and the script of the EUC part. It then serves both
    // JIS passes, so the stop set in the first is still there when the second begins.
    hooks = ScriptedHooks{static_cast<std::int64_t>(jis.size())};
    hooks.atPump[1] = [](ScriptedHooks& h) { h.aborted = true; };
    coderepair::FirstJisPass(std::span<char>(jis), hooks);
    jis.resize(coderepair::SecondJisPass(std::span<char>(jis), hooks));
    // Only ESC $ B was handled before the stop, its last two bytes becoming 82 C0; the second pass
    // leaves even that sequence in place.
    EXPECT_EQ(ToHex(jis), "1B 82 C0 24 22 24 22 1B 28 42");
}

TEST(PassIterationTest, AShorterViewerTextEndsThePassEarly) {
    // The viewer's text becomes four bytes long during the first pump: the pass goes on while
    // its characters lie within those four bytes, and the rest comes back unconverted.
    std::string text = Hex("8E B1") + EightEucCharacters();
    ScriptedHooks hooks{static_cast<std::int64_t>(text.size())};
    hooks.atPump[1] = [](ScriptedHooks& h) { h.length = 4; };
    text.resize(coderepair::EucPass(std::span<char>(text), hooks));
    // The katakana shrinks to one byte, one pair is converted, and the other seven pairs still
    // move up by a byte, so 17 of the 18 bytes remain.
    EXPECT_EQ(ToHex(text), "B1 82 A0 A4 A2 A4 A2 A4 A2 A4 A2 A4 A2 A4 A2 A4 A2");

    // The second JIS pass compares L with the position in the shortened text.
    std::string jis = Hex("1B 28 42 41 42 43 44 45 1B 28 42 46");
    hooks = ScriptedHooks{static_cast<std::int64_t>(jis.size())};
    hooks.atPump[1] = [](ScriptedHooks& h) { h.length = 6; };
    jis.resize(coderepair::SecondJisPass(std::span<char>(jis), hooks));
    // The first ESC ( B goes in the iteration whose pump sets L to 6. The second then starts at
    // the sixth byte of the shortened text, too near that end to be removed.
    EXPECT_EQ(ToHex(jis), "41 42 43 44 45 1B 28 42 46");
}

// L is the viewer's length, not the copy's, so a pass must also stop at the end of its span. With
// L = 100 a lone A4 or 24 as the last byte stays as it is, since its pair would reach past the
// copy.
TEST(PassIterationTest, AViewerTextLongerThanTheCopyEndsThePassAtTheCopysEnd) {
    std::string euc = Hex("41 A4 A2 A4");
    ScriptedHooks hooks{100};
    euc.resize(coderepair::EucPass(std::span<char>(euc), hooks));
    EXPECT_EQ(ToHex(euc), "41 82 A0 A4");

    std::string jis = Hex("1B 24 42 24 22 24");
    hooks = ScriptedHooks{100};
    coderepair::FirstJisPass(std::span<char>(jis), hooks);
    EXPECT_EQ(ToHex(jis), "1B 82 C0 82 A0 24");
    jis.resize(coderepair::SecondJisPass(std::span<char>(jis), hooks));
    EXPECT_EQ(ToHex(jis), "82 A0 24");

    // An ESC and one byte end the copy: ESC $, and any ESC in two-byte mode, would start a
    // pair past the end and end the pass; the second pass removes what is left of them.
    const std::pair<const char*, const char*> endings[] = {
        {"41 1B 24", "41"},
        {"41 1B 28", "41"},
        {"1B 24 42 24 22 1B 58", "82 A0"},
    };
    // When L matches the text, a final 1B 24 with no sequence removed before it is kept; here L
    // lies far beyond the copy, so the ESC does not count as near the end and goes with the byte
    // after it.
    for (const long free : testing::kFreeStretches) {
        for (const auto& [before, after] : endings) {
            std::string escapes = Hex(before);
            // Each case needs a fresh window, because the pump count would otherwise carry over;
            // the free iterations are set again for the same reason.
            hooks = ScriptedHooks{100};
            hooks.freeIterations = free;
            coderepair::FirstJisPass(std::span<char>(escapes), hooks);
            escapes.resize(coderepair::SecondJisPass(std::span<char>(escapes), hooks));
            EXPECT_EQ(ToHex(escapes), after) << before << " (stretches of " << free << ")";
        }
    }
}

}  // namespace
}  // namespace velmora
