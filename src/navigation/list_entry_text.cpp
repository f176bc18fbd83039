#include "navigation/list_entry_text.h"

#include "viewer/cp932.h"

namespace velmora {

std::u16string ListEntryDisplayText(std::string_view entry) {
    std::u16string text = cp932::Decode(entry);
    for (char16_t& c : text) {
        if (c < 0x20) c = static_cast<char16_t>(0x2400 + c);  // U+2400 block: control pictures
        else if (c == 0x7F) c = u'\u2421';
    }
    return text;
}

}  // namespace velmora
