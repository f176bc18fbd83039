#pragma once

#include <cstdint>

// The byte classes of EUC-JP and ISO-2022-JP and the arithmetic that maps a JIS X 0208 code to
// its Shift-JIS pair. The arithmetic is applied to any two bytes, valid or not: a repair never
// refuses input, it only converts valid characters exactly.
namespace velmora::coderepair {

struct BytePair {
    std::uint8_t first;
    std::uint8_t second;
    friend bool operator==(const BytePair&, const BytePair&) = default;
};

constexpr std::uint8_t kEscape = 0x1B;
// EUC-JP single shifts: half-width katakana (code set 2) and JIS X 0212 (code set 3).
constexpr std::uint8_t kSingleShift2 = 0x8E;
constexpr std::uint8_t kSingleShift3 = 0x8F;
// "〓", standing for a character that Shift-JIS cannot hold.
constexpr BytePair kGetaMark{0x81, 0xAC};

// A byte of a JIS X 0208 or JIS X 0212 character in EUC-JP.
constexpr bool IsEucCharByte(std::uint8_t b) { return b >= 0xA1 && b <= 0xFE; }
// The byte after 0x8E in EUC-JP, which is also the character's Shift-JIS byte.
constexpr bool IsEucKanaByte(std::uint8_t b) { return b >= 0xA1 && b <= 0xDF; }
// A byte of a JIS X 0208 character in ISO-2022-JP.
constexpr bool IsJisCharByte(std::uint8_t b) { return b >= 0x21 && b <= 0x7E; }
// A JIS X 0201 katakana byte in ISO-2022-JP's 7-bit form; Shift-JIS holds it 0x80 higher.
constexpr bool IsJisKanaByte(std::uint8_t b) { return b >= 0x21 && b <= 0x5F; }

// The Shift-JIS pair of the JIS X 0208 code j1 j2 (both 0x21 to 0x7E for a real character).
// Every result byte is taken modulo 256.
constexpr BytePair JisToShiftJis(std::uint8_t j1, std::uint8_t j2) {
    const int first = (j1 + 1) / 2 + (j1 < 0x5F ? 0x70 : 0xB0);
    int second;
    if (j1 % 2 == 0)
        second = j2 + 0x7E;
    else
        second = j2 + (j2 <= 0x5F ? 0x1F : 0x20);
    return {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)};
}

// The Shift-JIS pair of the EUC-JP pair c1 c2: the JIS code plus 0x80 in both bytes. c1 is at
// least 0x80.
constexpr BytePair EucToShiftJis(std::uint8_t c1, std::uint8_t c2) {
    const int first = (c1 - 127) / 2 + (c1 < 0xDF ? 0x70 : 0xB0);
    int second;
    if (c1 % 2 == 0)
        second = c2 - 128 + 0x7E;
    else
        second = c2 - 128 + (c2 <= 0xDF ? 0x1F : 0x20);
    return {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)};
}

}  // namespace velmora::coderepair
