/*
 * Turns the bytes of names and messages into UTF-8 for display. Both display functions return
 * valid UTF-8 unchanged. Otherwise a name must decode as code page 932 from end to end or is
 * refused, while a mixed text is decided character by character and always gives a result.
 */
#include "browser/display_name.h"

#include <cstdint>

#include "viewer/cp932.h"
#include "viewer/utf8.h"

namespace velmora {
namespace {

// Whether every character of the bytes is one of code page 932's.
bool DecodesAsCp932(std::string_view bytes) {
    const cp932::Table& table = cp932::Table::Get();
    for (std::size_t i = 0; i < bytes.size();) {
        const int length = cp932::CharLength(bytes, i);
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        // The second byte is read without a bounds check, so a length of 2 must mean that it is
        // still inside the bytes.
        const bool known = length == 2
                               ? table.Pair(b, static_cast<std::uint8_t>(bytes[i + 1])).has_value()
                               : table.Single(b).has_value();
        if (!known) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        if (b[i] < 0x80) {
            ++i;
            continue;
        }
        const utf8::Character c = utf8::DecodeSequence(b + i, bytes.size() - i);
        if (c.length == 0) return false;
        i += static_cast<std::size_t>(c.length);
    }
    return true;
}

std::string DisplayTextUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    const auto* b = reinterpret_cast<const std::uint8_t*>(text.data());
    std::string shown;
    // A two-byte character usually becomes three bytes of UTF-8; one-byte katakana grow more, and
    // then the string reallocates.
    shown.reserve(text.size() * 3 / 2);
    for (std::size_t i = 0; i < text.size();) {
        const utf8::Character c =
            b[i] < 0x80 ? utf8::Character{} : utf8::DecodeSequence(b + i, text.size() - i);
        // UTF-8 is tried first at each position: in E3 81 82 82 A0 the first three bytes are
        // copied as "あ", then 82 cannot start a sequence, so 82 A0 is decoded as a code page 932
        // pair.
        const std::size_t length = c.length > 0
                                       ? static_cast<std::size_t>(c.length)
                                       : static_cast<std::size_t>(cp932::CharLength(text, i));
        const std::string_view character = text.substr(i, length);
        shown += c.length > 0 ? std::string(character) : cp932::DecodeToUtf8(character);
        i += length;
    }
    return shown;
}

std::optional<std::string> DisplayNameUtf8(std::string_view name) {
    // This test must come first: the six UTF-8 bytes of "あい" also read as three code page 932
    // pairs, and would be shown as other characters.
    if (IsValidUtf8(name)) return std::string(name);
    if (DecodesAsCp932(name)) return cp932::DecodeToUtf8(name);
    return std::nullopt;
}

}  // namespace velmora
