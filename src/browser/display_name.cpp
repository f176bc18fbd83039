#include "browser/display_name.h"

#include <cstdint>

#include "viewer/cp932.h"

namespace velmora {
namespace {

// Whether every character of the bytes is one of code page 932's.
bool DecodesAsCp932(std::string_view bytes) {
    const cp932::Table& table = cp932::Table::Get();
    for (std::size_t i = 0; i < bytes.size();) {
        const int length = cp932::CharLength(bytes, i);
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        const bool known = length == 2 ? table.Pair(b, static_cast<std::uint8_t>(bytes[i + 1])).has_value()
                                       : table.Single(b).has_value();
        if (!known) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const auto at = [&bytes](std::size_t k) { return static_cast<std::uint8_t>(bytes[k]); };
    const auto continuation = [&](std::size_t k) { return k < bytes.size() && (at(k) & 0xC0) == 0x80; };
    while (i < bytes.size()) {
        const std::uint8_t b0 = at(i);
        std::size_t length = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (b0 < 0x80) length = 1;
        else if (b0 >= 0xC2 && b0 <= 0xDF) length = 2;
        else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            if (b0 == 0xE0) low = 0xA0;
            if (b0 == 0xED) high = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            if (b0 == 0xF0) low = 0x90;
            if (b0 == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (length > 1) {
            if (i + 1 >= bytes.size() || at(i + 1) < low || at(i + 1) > high) return false;
            for (std::size_t k = 2; k < length; ++k)
                if (!continuation(i + k)) return false;
        }
        i += length;
    }
    return true;
}

std::optional<std::string> DisplayNameUtf8(std::string_view name) {
    if (IsValidUtf8(name)) return std::string(name);
    if (DecodesAsCp932(name)) return cp932::DecodeToUtf8(name);
    return std::nullopt;
}

}  // namespace velmora
