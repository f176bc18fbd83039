/*
 * Both functions return the old offset while the caret is in view.
 */
#include "viewer/layout/scroll_math.h"

#include <algorithm>

namespace velmora {

std::int64_t TopLineToReveal(std::int64_t top, std::int64_t visibleRows, std::int64_t caretRow) {
    visibleRows = std::max<std::int64_t>(visibleRows, 1);
    if (caretRow < top) return caretRow;
    // Top 10, 5 visible rows and caret row 20 give 16.
    if (caretRow >= top + visibleRows) return caretRow - visibleRows + 1;
    return top;
}

std::int64_t LeftToReveal(std::int64_t left, std::int64_t viewWidth, std::int64_t caretLeft, std::int64_t caretWidth) {
    viewWidth = std::max<std::int64_t>(viewWidth, 1);
    if (caretLeft < left) return caretLeft;
    // A caret wider than the view shows its left edge.
    if (caretLeft + caretWidth > left + viewWidth) return std::min(caretLeft, caretLeft + caretWidth - viewWidth);
    return left;
}

}  // namespace velmora
