#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Code page 932 (Shift-JIS as Windows writes it): byte classes, the decoding table for display,
// and encoding of display text.
namespace velmora::cp932 {

constexpr bool IsLeadByte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool IsTrailByte(std::uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Bytes that the character beginning at `text[pos]` covers: 2 for a lead byte followed by a
// trail byte, else 1. CR and LF are never trail bytes, so a character never takes a line break.
inline int CharLength(std::string_view text, std::size_t pos) {
    const auto b = static_cast<std::uint8_t>(text[pos]);
    if (IsLeadByte(b) && pos + 1 < text.size() && IsTrailByte(static_cast<std::uint8_t>(text[pos + 1])))
        return 2;
    return 1;
}

// The first character boundary at or after p. `known` is a boundary at or before p (a line
// start, or where an earlier walk ended): the walk goes back from p only as far as a byte that
// can never be a trail byte, since a character ends with it, and then forward character by
// character.
inline std::size_t BoundaryAtOrAfter(std::string_view text, std::size_t known, std::size_t p) {
    std::size_t q = p;
    while (q > known && IsTrailByte(static_cast<std::uint8_t>(text[q - 1]))) --q;
    while (q < p) q += static_cast<std::size_t>(CharLength(text, q));
    return q;
}

// Whether the bytes [at, at + length), beginning on a boundary, end on one too.
inline bool EndsOnBoundary(std::string_view text, std::size_t at, std::size_t length) {
    std::size_t q = at;
    while (q < at + length) q += static_cast<std::size_t>(CharLength(text, q));
    return q == at + length;
}

// Shown for a byte or a pair that forms no character of the code page.
constexpr char16_t kReplacementMark = u'\uFFFD';

// The decoding table, built once from ICU's converter for the Windows code page. 0x00 to 0x7F
// decode as ASCII (0x5C backslash, 0x7E tilde).
class Table {
public:
    static const Table& Get();

    // The character of a single byte, or nullopt when the byte forms none on its own (a lead
    // byte, 0x80, 0xA0, 0xFD to 0xFF).
    std::optional<char16_t> Single(std::uint8_t b) const {
        if (single_[b] == kNone) return std::nullopt;
        return single_[b];
    }
    // The character of a lead byte and a trail byte, or nullopt when the pair is unassigned.
    std::optional<char16_t> Pair(std::uint8_t lead, std::uint8_t trail) const {
        const char16_t c = pairs_[(lead << 8) | trail];
        if (c == kNone) return std::nullopt;
        return c;
    }

private:
    Table();
    static constexpr char16_t kNone = 0xFFFF;
    char16_t single_[256];
    char16_t pairs_[65536];
};

// Decodes bytes for display: each character that the code page lacks becomes one
// kReplacementMark. Control bytes are kept as they are.
std::u16string Decode(std::string_view bytes);
std::string DecodeToUtf8(std::string_view bytes);

// Encodes display text; nullopt when a character has no form in the code page.
std::optional<std::string> Encode(std::u16string_view text);
std::optional<std::string> EncodeUtf8(std::string_view utf8);
// Encodes display text with each character that the code page lacks as "〓" (0x81 0xAC).
std::string EncodeWithMarks(std::u16string_view text);

// UTF-8 <-> UTF-16 for display text.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view text);

// The name of the ICU converter behind the table; the table refuses any other.
constexpr const char* kConverterName = "ibm-943_P15A-2003";

}  // namespace velmora::cp932
