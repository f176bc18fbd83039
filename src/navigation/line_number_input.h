#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "viewer/document_text.h"

namespace velmora {

// The go-to box's question for a text of `lineCount` lines: it names the valid range.
std::string LineNumberPrompt(std::int64_t lineCount);

// The line that the number typed in the go-to box names (UTF-8 as the box gives it, counted from
// 1 there) in a text of `lineCount` lines, or the word that refuses it: an empty answer, one that
// is not all digits (a letter, a sign, a decimal point), 0, and a number past the last line.
// Full-width digits count as digits; blanks around the number are ignored.
std::variant<LineIndex, std::string> ReadLineNumber(std::string_view typed, std::int64_t lineCount);

}  // namespace velmora
