#pragma once

#include <cstddef>
#include <cstdint>

// UTF-8 as the repairs, the encoding guess and the display of file names read it.
namespace velmora::utf8 {

// A character read from UTF-8 bytes: the bytes it covers (0 when the bytes there form none)
// and its code point.
struct Character {
    int length;
    char32_t c;
};

constexpr bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// The character of the sequence of 2 to 4 bytes at `bytes`, of which `left` are available:
// shortest form only, no surrogates, nothing beyond U+10FFFF. A byte below 0x80 is no
// sequence here (length 0): the callers take ASCII on their own fast path.
inline Character DecodeSequence(const std::uint8_t* bytes, std::size_t left) {
    const std::uint8_t b0 = bytes[0];
    int length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    char32_t c = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;   // shortest form
        if (b0 == 0xED) high = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;   // shortest form
        if (b0 == 0xF4) high = 0x8F;  // U+10FFFF at most
    } else {
        return {0, 0};
    }
    if (left < static_cast<std::size_t>(length) || bytes[1] < low || bytes[1] > high) return {0, 0};
    c = c << 6 | (bytes[1] & 0x3F);
    for (int k = 2; k < length; ++k) {
        if (!IsContinuation(bytes[k])) return {0, 0};
        c = c << 6 | (bytes[k] & 0x3F);
    }
    return {length, c};
}

}  // namespace velmora::utf8
