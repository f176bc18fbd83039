#pragma once

#include <string>
#include <string_view>

namespace velmora {

// How a navigation-list entry shows in its single row: every character as the text view shows
// it (a CR as "←", an LF as "↓", any other control byte as its control picture), and a tab as
// "→", since a row of the list has no tab stops. An entry cut inside a double-byte character
// (an excerpt that ends on a lead byte) shows without the dangling byte; the entry's bytes
// stay as they are.
std::u16string ListEntryDisplayText(std::string_view entry);

}  // namespace velmora
