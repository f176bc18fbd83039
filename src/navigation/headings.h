#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "viewer/document_text.h"

namespace velmora {

// Where a heading stands in the text.
struct Heading {
    std::string_view text;  // the line's bytes, without its CR LF
    // Entry 0: the heading's own first position. Every later entry: the CR of the line break
    // that ends the last blank line before it (the heading begins 2 positions further on).
    Position position;
};

// Walks the text from line break to line break and reports every heading: the first line that
// is not blank, and every line that is not blank and follows one or more blank lines (a blank
// line holds no byte; only CR LF separates lines). Before each line it calls `nextLine`, which
// returns false to end the scan at once. Stops after `capacity` headings. Returns their number.
std::size_t ScanHeadings(const DocumentText& text, std::size_t capacity,
                         const std::function<bool()>& nextLine,
                         const std::function<void(const Heading&)>& add);

// Where the heading jump puts the caret: first far past the heading, then on its first byte,
// so that the view scrolls back up by the least amount and shows the heading's line on top.
constexpr Position ScrollOvershoot = 100000;
constexpr Position HeadingJumpTarget(std::size_t entry, Position tableValue) {
    return tableValue + (entry == 0 ? 0 : 2);
}

}  // namespace velmora
