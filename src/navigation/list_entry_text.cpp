#include "navigation/list_entry_text.h"

#include "viewer/cp932.h"

namespace velmora {

std::u16string ListEntryDisplayText(std::string_view entry) {
    const std::u16string decoded = cp932::Decode(entry);
    std::u16string text;
    text.reserve(decoded.size());
    for (const char16_t c : decoded) {
        switch (c) {
            case u'\r':
                text += u'\u2190';
                break;
            case u'\n':
                text += u'\u2193';
                break;
            case u'\t':
                text += u'\u2192';
                break;
            default:
                // The fonts have no control pictures; caret notation shows in any of them.
                if (c < 0x20 || c == 0x7F) {
                    text += u'^';
                    text += c == 0x7F ? u'?' : static_cast<char16_t>(u'@' + c);
                } else {
                    text += c;
                }
        }
    }
    return text;
}

}  // namespace velmora
