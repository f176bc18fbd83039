#pragma once

#include <string>
#include <string_view>

namespace velmora {

// How a navigation-list entry shows in its single row: decoded from code page 932, a CR as
// "←", an LF as "↓" (the marks of the text view), a tab as "→", any other control byte in caret
// notation ("^A", "^?"), and a double-byte character cut at the end as the viewer's
// replacement mark.
std::u16string ListEntryDisplayText(std::string_view entry);

}  // namespace velmora
