#include "coderepair/utf16_guess.h"

#include <cstddef>
#include <cstdint>

namespace velmora::coderepair {
namespace {

// What the sample holds when read in one byte order.
struct Utf16Counts {
    long units = 0;
    // Characters of a text: TAB, LF, CR and printable ASCII, and the Japanese blocks (CJK
    // punctuation, kana, ideographs, full-width forms).
    long ascii = 0;
    long japanese = 0;
    // What no text holds: U+0000 and a surrogate without its partner; and what a text holds
    // only now and then: control characters and the noncharacters U+FFFE and U+FFFF (the
    // first is a mark read in the wrong order).
    long nul = 0;
    long loneSurrogates = 0;
    long controls = 0;

    long Faults() const { return nul + loneSurrogates; }
};

constexpr bool IsHighSurrogate(unsigned u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool IsLowSurrogate(unsigned u) { return u >= 0xDC00 && u <= 0xDFFF; }

constexpr bool IsJapanese(unsigned u) {
    return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x4DBF) ||
           (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFF00 && u <= 0xFFEF);
}

constexpr bool IsControl(unsigned u) {
    return (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != 0x1B) ||
           (u >= 0x7F && u <= 0x9F) || u == 0xFFFE || u == 0xFFFF;
}

Utf16Counts Count(std::string_view raw, Utf16Order order) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(raw.data());
    const std::size_t units = raw.size() / 2;
    const int high = order == Utf16Order::kLittleEndian ? 1 : 0;
    const auto unitAt = [&](std::size_t k) {
        return static_cast<unsigned>(b[2 * k + static_cast<std::size_t>(high)] << 8 |
                                     b[2 * k + static_cast<std::size_t>(1 - high)]);
    };
    Utf16Counts c;
    c.units = static_cast<long>(units);
    for (std::size_t k = 0; k < units; ++k) {
        const unsigned u = unitAt(k);
        if (u == 0) {
            ++c.nul;
        } else if (u < 0x80 && !IsControl(u)) {
            ++c.ascii;
        } else if (IsControl(u)) {
            ++c.controls;
        } else if (IsJapanese(u)) {
            ++c.japanese;
        } else if (IsHighSurrogate(u)) {
            // The sample may end between the two halves.
            if (k + 1 < units && IsLowSurrogate(unitAt(k + 1)))
                ++k;
            else if (k + 1 < units)
                ++c.loneSurrogates;
        } else if (IsLowSurrogate(u)) {
            ++c.loneSurrogates;
        }
    }
    return c;
}

// Whether the counts read as text in that order: `marked` when a mark named it.
bool ReadsAsText(const Utf16Counts& c, bool marked) {
    if (c.units == 0) return false;
    // A mark says it all but for data that merely begins with its bytes; a surrogate without
    // its partner is then a fault of the text, which the repair shows as "〓".
    if (marked) return (c.nul + c.controls) * 100 <= c.units;
    if (c.units < 4 || c.Faults() != 0 || c.controls * 100 > c.units) return false;
    const bool mostlyZeroHighBytes = c.ascii * 2 >= c.units;
    const bool japaneseText = c.ascii >= 1 && (c.ascii + c.japanese) * 10 >= c.units * 9;
    return mostlyZeroHighBytes || japaneseText;
}

std::optional<Utf16Order> MarkOf(std::string_view raw) {
    if (raw.size() < 2) return std::nullopt;
    const auto b0 = static_cast<std::uint8_t>(raw[0]);
    const auto b1 = static_cast<std::uint8_t>(raw[1]);
    if (b0 == 0xFF && b1 == 0xFE) return Utf16Order::kLittleEndian;
    if (b0 == 0xFE && b1 == 0xFF) return Utf16Order::kBigEndian;
    return std::nullopt;
}

}  // namespace

std::optional<Utf16Order> Utf16OrderOf(std::string_view raw) {
    if (const std::optional<Utf16Order> mark = MarkOf(raw)) {
        if (raw.size() == 2 || ReadsAsText(Count(raw.substr(2), *mark), true)) return mark;
        return std::nullopt;
    }
    if (raw.find('\0') == std::string_view::npos) return std::nullopt;
    const Utf16Counts le = Count(raw, Utf16Order::kLittleEndian);
    const Utf16Counts be = Count(raw, Utf16Order::kBigEndian);
    const bool leText = ReadsAsText(le, false);
    const bool beText = ReadsAsText(be, false);
    if (leText && beText)
        return be.ascii + be.japanese > le.ascii + le.japanese ? Utf16Order::kBigEndian
                                                               : Utf16Order::kLittleEndian;
    if (leText) return Utf16Order::kLittleEndian;
    if (beText) return Utf16Order::kBigEndian;
    return std::nullopt;
}

Utf16Order Utf16RepairOrder(std::string_view raw) {
    if (const std::optional<Utf16Order> mark = MarkOf(raw)) return *mark;
    return Utf16OrderOf(raw).value_or(Utf16Order::kLittleEndian);
}

}  // namespace velmora::coderepair
