#include "viewer/clipboard_text.h"

#include <cassert>
#include <cstdint>

#include "viewer/cp932.h"

namespace velmora {

std::u16string ClipboardText(std::string_view bytes, std::u16string_view lineBreak) {
    assert(lineBreak.size() <= 2);
    const cp932::Table& table = cp932::Table::Get();
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t n = bytes.size();
    // Every character takes at least one byte and gives one unit; a line break of at most two
    // units replaces two bytes. So the text never needs more units than there are bytes.
    std::u16string out(n, u'\0');
    char16_t* o = out.data();
    for (std::size_t i = 0; i < n;) {
        const std::uint8_t b = in[i];
        if (b < 0x80) {
            if (b == '\r' && i + 1 < n && in[i + 1] == '\n') {
                for (char16_t c : lineBreak) *o++ = c;
                i += 2;
            } else {
                *o++ = b;
                ++i;
            }
        } else if (cp932::IsLeadByte(b) && i + 1 < n && cp932::IsTrailByte(in[i + 1])) {
            *o++ = table.Pair(b, in[i + 1]).value_or(cp932::kReplacementMark);
            i += 2;
        } else {
            *o++ = table.Single(b).value_or(cp932::kReplacementMark);
            ++i;
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

}  // namespace velmora
