#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The pattern (code page 932 bytes, Oniguruma's Ruby syntax) with `check` (a callout such as
// "(*NAME)") run on every turn of every repeat and after every call of a subexpression:
// each quantified atom X becomes (?:X<check>) before its quantifier, each \g<...> becomes
// (?:\g<...><check>). Oniguruma's retry limits bound the backtracking between such turns, but
// not the work of a turn, which can cover the whole line; a check in every turn lets a clock
// bound it. What the pattern matches, and what each group captures, stay the same. Nothing
// inside a look-behind is changed (Oniguruma allows no callout there, and its repeats are
// bounded). Nullopt where the pattern holds what this reading does not follow (a comment
// group, the extended option x, an escape of several digits): such a pattern stays bounded
// by the retry limits alone.
std::optional<std::string> WithLoopChecks(std::string_view pattern, std::string_view check);

// The length of the interval such as {2}, {2,}, {,3} or {2,3} at the start of `text`, which
// repeats what stands before it; 0 when there is none there (a brace is then a character).
std::size_t IntervalLength(std::string_view text);

}  // namespace velmora
