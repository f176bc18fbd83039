/*
 * Turns a code page 932 entry into UTF-16 by appending one glyph for each display character.
 */
#include "navigation/list_entry_text.h"

#include "viewer/cp932.h"
#include "viewer/layout/display_char.h"

namespace velmora {

std::u16string ListEntryDisplayText(std::string_view entry) {
    std::u16string text;
    text.reserve(entry.size());
    std::size_t at = 0;
    while (at < entry.size()) {
        const DisplayChar ch = DisplayCharAt(entry, at);
        // Only a lead byte at the very end is dropped; an earlier one still gives its glyph.
        const bool danglingLead = at + 1 == entry.size() && cp932::IsLeadByte(static_cast<std::uint8_t>(entry[at]));
        if (!danglingLead) text.push_back(ch.glyph);
        at += static_cast<std::size_t>(ch.bytes);
    }
    return text;
}

}  // namespace velmora
