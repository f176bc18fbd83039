#include "viewer/clipboard_text.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "viewer/cp932.h"

namespace velmora {

std::u16string ClipboardText(std::string_view bytes, std::u16string_view lineBreak) {
    std::u16string text;
    AppendClipboardText(bytes, 0, bytes.size(), lineBreak, text);
    return text;
}

std::size_t AppendClipboardText(std::string_view bytes, std::size_t from, std::size_t limit,
                                std::u16string_view lineBreak, std::u16string& text) {
    assert(lineBreak.size() <= 2);
    const cp932::Table& table = cp932::Table::Get();
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t n = bytes.size();
    limit = std::min(limit, n);
    if (from >= limit) return from;
    // Every character takes at least one byte and gives one unit; a line break of at most two
    // units replaces two bytes. So a piece never needs more units than it covers bytes; the
    // last character may reach one byte past the limit.
    const std::size_t start = text.size();
    text.resize(start + (limit - from) + 1);
    char16_t* o = text.data() + start;
    std::size_t i = from;
    while (i < limit) {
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
    text.resize(static_cast<std::size_t>(o - text.data()));
    return i;
}

std::size_t CopiedText::AppendPiece(std::size_t from, std::size_t bytes,
                                    std::u16string& text) const {
    const std::size_t limit = from + std::min(bytes, range_.size() - std::min(from, range_.size()));
    return AppendClipboardText(range_, from, limit, lineBreak_, text);
}

}  // namespace velmora
