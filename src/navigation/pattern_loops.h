#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The pattern (code page 932 bytes, Oniguruma's Ruby syntax) with `check` (a callout such as
// "(*NAME)") run after every repeat and before every call of a subexpression: X* becomes
// X*<check>, \g<n> becomes <check>\g<n>. Oniguruma's retry limits bound the backtracking, but
// not the work between two retries, which can run a repeat over the whole line each time; every
// such run now ends at a check, where a clock can bound it, while the repeats themselves keep
// Oniguruma's fast loops. The check matches nothing, so what the pattern matches, and what each
// group captures, stay the same. Nothing inside a look-behind is changed (Oniguruma allows no
// callout there, and its repeats are bounded). Nullopt where the pattern holds what this reading
// does not follow (a comment group, the extended option x, an escape of several digits, a
// bracket that does not close): such a pattern stays bounded by the retry limits alone.
std::optional<std::string> WithLoopChecks(std::string_view pattern, std::string_view check);

// The length of the interval such as {2}, {2,}, {,3} or {2,3} at the start of `text`, which
// repeats what stands before it; 0 when there is none there (a brace is then a character).
std::size_t IntervalLength(std::string_view text);

}  // namespace velmora
