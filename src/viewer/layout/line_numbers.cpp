/*
 * Sizes the line-number margin from the document's line count and the font's digit advances, and
 * walks rows down from a given top to decide which of them carry a number.
 */
#include "viewer/layout/line_numbers.h"

#include <algorithm>

namespace velmora {

double LineNumberMarginWidth(const ViewLayout& layout) {
    int digits = 1;
    // A count of 999 gives 3 digits, 1000 gives 4.
    for (std::int64_t n = layout.Document().LineCount().get(); n >= 10; n /= 10) ++digits;
    const Advances& advances = layout.GetAdvances();
    double digit = 0;
    for (char16_t c = u'0'; c <= u'9'; ++c) digit = std::max(digit, advances.Of(c));
    return std::max(digits, 2) * digit + 2 * advances.HalfWidth();
}

std::vector<std::optional<std::int64_t>> MarginNumbers(const ViewLayout& layout, RowPos top,
                                                       std::int64_t rows) {
    std::vector<std::optional<std::int64_t>> numbers;
    RowPos row = top;
    for (std::int64_t i = 0; i < rows; ++i) {
        numbers.push_back(row.row == RowIndex(0) ? std::optional(row.line.get() + 1)
                                                 : std::nullopt);
        const RowPos next = layout.Advance(row, 1);
        // Advance returns the last row itself when asked to go past it, so the result can hold
        // fewer than `rows` entries.
        if (next == row) break;
        row = next;
    }
    return numbers;
}

}  // namespace velmora
