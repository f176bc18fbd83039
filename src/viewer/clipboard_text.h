#pragma once

#include <string>
#include <string_view>

// The text that a copy from a viewer hands to other programs.
namespace velmora {

// The line break of the system's plain text: CR LF on Windows, LF elsewhere.
#if defined(_WIN32)
inline constexpr std::u16string_view kSystemLineBreak = u"\r\n";
#else
inline constexpr std::u16string_view kSystemLineBreak = u"\n";
#endif

// Decodes code page 932 bytes with the table the view draws with: each character that the code
// page lacks becomes one cp932::kReplacementMark, each CR LF becomes `lineBreak` (at most two
// units), every other byte below 0x80 stays itself. One pass, one allocation.
std::u16string ClipboardText(std::string_view bytes,
                             std::u16string_view lineBreak = kSystemLineBreak);

}  // namespace velmora
