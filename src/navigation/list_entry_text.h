#pragma once

#include <string>
#include <string_view>

namespace velmora {

// How a navigation-list entry shows in its single row: decoded from code page 932, each
// control byte (a CR, LF or tab inside an excerpt among them) as its visible control picture,
// and a double-byte character cut at the end as the viewer's replacement mark.
std::u16string ListEntryDisplayText(std::string_view entry);

}  // namespace velmora
