#pragma once

#include <cstdint>

// The least scroll that brings the caret into sight, in rows and in pixels.
namespace velmora {

// The top row after the least vertical scroll that shows `caretRow` in a view of
// `visibleRows` whole rows whose top row is `top`: unchanged when the caret is in view, the
// caret's row when it is above, and the row that puts the caret on the last whole row when it
// is below. So a caret put far below a heading and then back on it leaves the heading on top.
std::int64_t TopLineToReveal(std::int64_t top, std::int64_t visibleRows, std::int64_t caretRow);

// The same for the horizontal offset: `left` is the first pixel column in view, `viewWidth`
// the columns shown, `caretLeft` and `caretWidth` the caret's columns.
std::int64_t LeftToReveal(std::int64_t left, std::int64_t viewWidth, std::int64_t caretLeft, std::int64_t caretWidth);

}  // namespace velmora
