// The UTF-16 repair: any bytes, in either byte order, converted with one pump call per
// iteration, and in the stretches between the toolkit's looks at its queue while worker threads
// run the pass ahead in small stretches of their own, give the same text after the same number
// of pumps, never longer than the bytes (but for the "〓" of a byte left over at an odd end) and
// without a lone CR or LF; the guess looks at the same bytes without fault; and a valid UTF-16
// text made of the input's choice of characters converts to its Shift-JIS form as glibc's iconv
// writes it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <span>
#include <string>

#include "coderepair/encoding_guess.h"
#include "coderepair/repair_test_support.h"
#include "coderepair/utf16_guess.h"
#include "coderepair/utf16_pass.h"
#include "fuzz_support.h"
#include "support/japanese_characters.h"

using namespace velmora;
using coderepair::Utf16Order;
using testing::ScriptedHooks;

namespace {

struct Result {
    std::string text;
    long pumps;
};

Result Utf16(std::string text, Utf16Order order, long freeIterations, std::int64_t stretch) {
    ScriptedHooks hooks = testing::QuietWindow(std::size_t{1} << 40, freeIterations, stretch);
    const std::size_t size = text.size();
    text.resize(size + 2);
    text.resize(coderepair::Utf16Pass(std::span<char>(text.data(), size), order, hooks));
    return {text, hooks.pumps};
}

bool BreaksAreCrLf(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const long freeIterations = input.ConsumeIntegralInRange<long>(1, 40);
    const auto stretch = input.ConsumeIntegralInRange<std::int64_t>(0, 64);
    const Utf16Order order =
        input.ConsumeBool() ? Utf16Order::kBigEndian : Utf16Order::kLittleEndian;
    const std::string bytes =
        input.ConsumeBytesAsString(input.ConsumeIntegralInRange<std::size_t>(0, size));

    const Result oneByOne = Utf16(bytes, order, 0, 0);
    const Result stretches = Utf16(bytes, order, freeIterations, stretch);
    fuzz::Check(oneByOne.text.size() <= bytes.size() + (bytes.size() % 2), "UTF-16 pass",
                "made the text longer");
    // No form of a character other than CR and LF holds their bytes: every break is CR LF.
    fuzz::Check(BreaksAreCrLf(oneByOne.text), "UTF-16 pass",
                "left a lone CR or LF: " + fuzz::Hex(oneByOne.text));
    fuzz::Check(stretches.text == oneByOne.text, "UTF-16 pass",
                "stretches of " + std::to_string(freeIterations) + " and ahead in " +
                    std::to_string(stretch) + ": " + fuzz::Hex(stretches.text) + "one by one " +
                    fuzz::Hex(oneByOne.text));
    fuzz::Check(stretches.pumps == oneByOne.pumps, "UTF-16 pass", "pump counts differ");
    coderepair::GuessEncoding(bytes, bytes);
    coderepair::Utf16RepairOrder(bytes);

    // A valid text: each remaining byte picks ASCII, a line break, or a Japanese character.
    const auto& characters = testing::JapaneseCharacters();
    std::string utf8 = input.ConsumeBool() ? "\uFEFF" : "";
    std::string sjis;
    while (input.remaining_bytes() > 0) {
        const auto pick = input.ConsumeIntegral<std::uint8_t>();
        if (pick < 0x60) {
            const char ascii = static_cast<char>(0x20 + pick % 0x5F);
            utf8 += ascii;
            sjis += ascii;
        } else if (pick < 0x68) {
            utf8 += pick % 2 == 0 ? "\r\n" : "\n";
            sjis += "\r\n";
        } else {
            const testing::Character& c =
                characters[input.ConsumeIntegral<std::uint16_t>() % characters.size()];
            utf8 += c.utf8;
            sjis += c.sjis;
        }
    }
    const auto utf16 = testing::Converter(order == Utf16Order::kBigEndian ? "UTF-16BE" : "UTF-16LE",
                                          "UTF-8")(utf8);
    fuzz::Check(utf16.has_value(), "iconv converts the characters it listed");
    const std::string repaired = Utf16(*utf16, order, freeIterations, stretch).text;
    fuzz::Check(repaired == sjis, "UTF-16 to Shift-JIS",
                fuzz::Hex(*utf16) + "gave " + fuzz::Hex(repaired));
    return 0;
}
