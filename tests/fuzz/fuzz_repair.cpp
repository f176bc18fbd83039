// The repair passes: any bytes converted with one pump call per iteration, and in the stretches
// between the toolkit's looks at its queue while worker threads run the passes ahead in small
// stretches of their own, give the same text after the same number of pumps, never a longer one; and a valid EUC-JP or ISO-2022-JP text made of the input's choice of
// characters converts to its Shift-JIS form as glibc's iconv writes it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <span>

#include "coderepair/repair_passes.h"
#include "coderepair/repair_test_support.h"
#include "coderepair/utf8_pass.h"
#include "fuzz_support.h"
#include "support/japanese_characters.h"

using namespace velmora;
using testing::ScriptedHooks;

namespace {

struct Result {
    std::string text;
    long pumps;
};

Result Euc(std::string text, long freeIterations, std::int64_t stretch = 0) {
    ScriptedHooks hooks = testing::QuietWindow(text.size(), freeIterations, stretch);
    text.resize(coderepair::EucPass(std::span<char>(text), hooks));
    return {text, hooks.pumps};
}

Result Utf8(std::string text, long freeIterations, std::int64_t stretch = 0) {
    ScriptedHooks hooks = testing::QuietWindow(text.size(), freeIterations, stretch);
    text.resize(coderepair::Utf8Pass(std::span<char>(text), hooks));
    return {text, hooks.pumps};
}

Result Jis(std::string text, long freeIterations, std::int64_t stretch = 0) {
    ScriptedHooks hooks = testing::QuietWindow(text.size(), freeIterations, stretch);
    coderepair::FirstJisPass(std::span<char>(text), hooks);
    text.resize(coderepair::SecondJisPass(std::span<char>(text), hooks));
    return {text, hooks.pumps};
}

void CheckStretchesAgree(Result (*pass)(std::string, long, std::int64_t), const char* name,
                         const std::string& bytes, long freeIterations, std::int64_t stretch) {
    const Result oneByOne = pass(bytes, 0, 0);
    const Result stretches = pass(bytes, freeIterations, stretch);
    fuzz::Check(oneByOne.text.size() <= bytes.size(), name, "made the text longer");
    fuzz::Check(stretches.text == oneByOne.text, name,
                "stretches of " + std::to_string(freeIterations) + " and ahead in " +
                    std::to_string(stretch) + ": " +
                    fuzz::Hex(stretches.text) + "one by one " + fuzz::Hex(oneByOne.text));
    fuzz::Check(stretches.pumps == oneByOne.pumps, name, "pump counts differ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const long freeIterations = input.ConsumeIntegralInRange<long>(1, 40);
    const auto stretch = input.ConsumeIntegralInRange<std::int64_t>(0, 64);
    const std::string bytes =
        input.ConsumeBytesAsString(input.ConsumeIntegralInRange<std::size_t>(0, size));
    CheckStretchesAgree(Euc, "EUC pass", bytes, freeIterations, stretch);
    CheckStretchesAgree(Jis, "JIS passes", bytes, freeIterations, stretch);
    CheckStretchesAgree(Utf8, "UTF-8 pass", bytes, freeIterations, stretch);

    // A valid text: each remaining byte picks ASCII, a line break, or a Japanese character.
    const auto& characters = testing::JapaneseCharacters();
    std::string utf8;
    std::string sjis;
    while (input.remaining_bytes() > 0) {
        const auto pick = input.ConsumeIntegral<std::uint8_t>();
        if (pick < 0x60) {
            const char ascii = static_cast<char>(0x20 + pick % 0x5F);
            utf8 += ascii;
            sjis += ascii;
        } else if (pick < 0x68) {
            utf8 += "\r\n";
            sjis += "\r\n";
        } else {
            const testing::Character& c =
                characters[input.ConsumeIntegral<std::uint16_t>() % characters.size()];
            utf8 += c.utf8;
            sjis += c.sjis;
        }
    }
    const auto euc = testing::Utf8ToEuc()(utf8);
    const auto jis = testing::Utf8ToIso2022Jp3()(utf8);
    fuzz::Check(euc && jis, "iconv converts the characters it listed");
    fuzz::Check(Euc(*euc, 0).text == sjis, "EUC-JP to Shift-JIS",
                fuzz::Hex(*euc) + "gave " + fuzz::Hex(Euc(*euc, 0).text));
    fuzz::Check(Jis(*jis, freeIterations, stretch).text == sjis, "ISO-2022-JP to Shift-JIS",
                fuzz::Hex(*jis) + "gave " + fuzz::Hex(Jis(*jis, freeIterations, stretch).text));
    return 0;
}
