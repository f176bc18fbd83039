/*
 * Picks the text under which a name is displayed by testing its bytes against one encoding after
 * the other. Each test walks the bytes character by character and gives up at the first that does
 * not fit.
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
        // Reading bytes[i + 1] relies on CharLength giving 2 only when a second byte is there.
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

std::optional<std::string> DisplayNameUtf8(std::string_view name) {
    // UTF-8 goes first, so bytes valid in both encodings, plain ASCII among them, come back
    // unchanged. The bytes 83 41 fail here, as 83 cannot start a UTF-8 character, and are tried as
    // code page 932.
    if (IsValidUtf8(name)) return std::string(name);
    if (DecodesAsCp932(name)) return cp932::DecodeToUtf8(name);
    return std::nullopt;
}

}  // namespace velmora
