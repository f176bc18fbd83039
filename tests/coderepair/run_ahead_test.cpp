#include "coderepair/run_ahead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string>

#include "coderepair/repair_passes.h"
#include "coderepair/repair_test_support.h"
#include "coderepair/utf8_pass.h"

namespace velmora {
namespace {

using testing::Hex;
using testing::ScriptedHooks;
using testing::ToHex;

enum class Pass { kEuc, kJis, kUtf8 };

// What a pass gave and how it met the window.
struct Outcome {
    std::string text;
    long pumps = 0;
    long windowReads = 0;
    bool operator==(const Outcome&) const = default;
};

// A window whose pumps change L or ask for the stop, as another repair or a navigation would.
struct Script {
    long pump = 0;  // 0: nothing happens
    std::int64_t newLength = 0;
    bool abort = false;
};

// Runs the pass (for ISO-2022-JP both parts) on `text` in stretches of `stretch` bytes (0: one
// iteration after another on this thread), with `free` iterations between the window's looks.
Outcome RunPass(Pass pass, const std::string& text, std::int64_t stretch, long free, const Script& script = {}) {
    ScriptedHooks hooks = testing::QuietWindow(text.size(), free, stretch);
    if (script.pump > 0) {
        hooks.atPump[script.pump] = [script](ScriptedHooks& window) {
            window.length = script.newLength;
            window.aborted = script.abort;
        };
    }
    std::string target(text.size(), '\0');
    std::size_t length = text.size();
    if (pass == Pass::kEuc) {
        length = coderepair::EucPass(std::string_view(text), std::span<char>(target), hooks);
    } else if (pass == Pass::kUtf8) {
        length = coderepair::Utf8Pass(std::string_view(text), std::span<char>(target), hooks);
    } else {
        coderepair::FirstJisPass(std::string_view(text), std::span<char>(target), hooks);
        length = coderepair::SecondJisPass(std::span<char>(target), hooks);
    }
    target.resize(length);
    return {target, hooks.pumps, hooks.windowReads};
}

// Random text from `alphabet`, with line breaks often enough for stretches to start at them.
std::string RandomText(std::mt19937& random, const std::string& alphabet, std::size_t length) {
    std::string text(length, ' ');
    for (char& c : text) c = random() % 9 == 0 ? '\n' : alphabet[random() % alphabet.size()];
    return text;
}

// Common EUC-JP (ASCII, pairs, half-width katakana, JIS X 0212) and garbage among it.
const std::string kEucAlphabet = Hex("41 20 0D A4 A2 B0 A1 FE A1 8E B6 8F B0 A1 80 FF A0");
// ISO-2022-JP's designations, pairs, katakana, and bytes a broken text would hold.
const std::string kJisAlphabet = Hex("1B 1B 24 42 28 42 49 24 22 30 21 5F 60 7E 41 0D A4");
// Pieces of UTF-8 sequences of every length, a byte-order mark's, and bytes no sequence holds.
const std::string kUtf8Alphabet = Hex("41 0D E3 81 82 E6 BC A2 C3 A9 F0 9F 98 80 BF C0 FF EF BB");

struct PassAlphabet {
    Pass pass;
    const std::string* alphabet;
};
const PassAlphabet kPasses[] = {
    {Pass::kEuc, &kEucAlphabet}, {Pass::kJis, &kJisAlphabet}, {Pass::kUtf8, &kUtf8Alphabet}};

TEST(RunAheadTest, StretchesOnWorkersGiveWhatOneIterationAfterAnotherGives) {
    std::mt19937 random(11);
    for (const PassAlphabet& p : kPasses) {
        for (int round = 0; round < 40; ++round) {
            const std::string text = RandomText(random, *p.alphabet, 200 + random() % 3000);
            const Outcome alone = RunPass(p.pass, text, 0, 0);
            for (const std::int64_t stretch : {7, 64, 500}) {
                for (const long free : {0L, 3L, 1L << 20}) {
                    ASSERT_EQ(RunPass(p.pass, text, stretch, free), alone)
                        << ToHex(text) << " in stretches of " << stretch << ", " << free << " free";
                }
            }
        }
    }
}

TEST(RunAheadTest, WellFormedTextRunsAheadToItsEnd) {
    // Lines that end in one-byte mode and in ASCII, as real texts do: every
    // stretch starts where the one before it ended.
    std::string euc;
    std::string jis;
    std::string utf8 = Hex("EF BB BF");
    for (int line = 0; line < 400; ++line) {
        euc += Hex("A4 A2 8E B6 41 B0 A1 8F B0 A1 0D 0A");
        jis += Hex("1B 24 42 24 22 30 21 1B 28 49 36 1B 28 42 41 0D 0A");
        utf8 += Hex("E3 81 82 E6 BC A2 C3 A9 F0 9F 98 80 41 0D 0A");
    }
    for (const long free : {0L, 5L, 1L << 20}) {
        EXPECT_EQ(RunPass(Pass::kEuc, euc, 100, free), RunPass(Pass::kEuc, euc, 0, free));
        EXPECT_EQ(RunPass(Pass::kJis, jis, 100, free), RunPass(Pass::kJis, jis, 0, free));
        EXPECT_EQ(RunPass(Pass::kUtf8, utf8, 100, free), RunPass(Pass::kUtf8, utf8, 0, free));
    }
}

TEST(RunAheadTest, APumpThatChangesTheBoundIsMetAtTheSameIterationAsOneByOne) {
    // Another repair wrote back a shorter or a longer text, or a navigation asked for the stop,
    // inside a pump at the start, in the middle or near the end of the passes.
    std::mt19937 random(12);
    for (const PassAlphabet& p : kPasses) {
        for (int round = 0; round < 12; ++round) {
            const std::string text = RandomText(random, *p.alphabet, 300 + random() % 2000);
            const auto size = static_cast<std::int64_t>(text.size());
            const long pumps = RunPass(p.pass, text, 0, 0).pumps;
            for (const long pump : {1L, 2L, pumps / 3, pumps / 2, pumps - 5}) {
                for (const Script& script : {Script{pump, size / 2, false}, Script{pump, size + 40, false},
                                             Script{pump, 3, false}, Script{pump, size, true}}) {
                    ASSERT_EQ(RunPass(p.pass, text, 64, 0, script), RunPass(p.pass, text, 0, 0, script))
                        << ToHex(text) << " changed at pump " << pump << " to " << script.newLength
                        << (script.abort ? " and aborted" : "");
                }
            }
        }
    }
}

}  // namespace
}  // namespace velmora
