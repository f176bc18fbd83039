#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "viewer/byte_blocks.h"
#include "viewer/document_text.h"

namespace velmora {

// Where a heading stands in the text.
struct Heading {
    std::string_view text;  // the line's bytes, without its CR LF
    // Entry 0: the heading's own first position. Every later entry: the CR of the line break
    // that ends the last blank line before it (the heading begins 2 positions further on).
    Position position;
};

// How many lines ahead the heading scan asks for the bytes of a heading, and how many of them.
constexpr std::int64_t kHeadingLookahead = 256;
constexpr std::int64_t kHeadingPrefetchBytes = 256;

// Walks the text from line break to line break and reports every heading: the first line that
// is not blank, and every line that is not blank and follows one or more blank lines (a blank
// line holds no byte; only CR LF separates lines). Before each line it calls `nextLine`, which
// returns false to end the scan at once. Stops after `capacity` headings. Returns their number.
// A template, so that the per-line call costs nothing on texts of millions of lines.
template <class NextLine, class Add>
std::size_t ScanHeadings(const DocumentText& text, std::size_t capacity, NextLine&& nextLine, Add&& add) {
    std::size_t count = 0;
    bool pending = true;
    // The line index holds every CR LF of the text, so the whole rest of the text is always
    // in reach: a long line hides nothing after it.
    const LineIndex lines = text.LineCount();
    const char* const bytes = text.Bytes().data();
    for (LineIndex line(0); line < lines && count < capacity; ++line) {
        if (!nextLine()) break;
        // A heading's bytes are read where they stand, far apart in a large text: asking for
        // them some lines ahead hides the wait for memory.
        if (const LineIndex ahead = line + kHeadingLookahead;
            ahead < lines && text.LineEnd(ahead - 1) == text.LineStart(ahead - 1)) {
            const Position start = text.LineStart(ahead);
            const Position end = std::min(text.LineEnd(ahead), start + kHeadingPrefetchBytes);
            for (Position p = start; p < end; p += 64) blocks::Prefetch(bytes + p.get());
        }
        const Position lineStart = text.LineStart(line);
        const Position lineEnd = text.LineEnd(line);
        if (lineEnd == lineStart) {
            pending = true;
        } else if (pending) {
            const Position tableValue = count == 0 ? lineStart : lineStart - 2;
            add(Heading{text.Slice(lineStart, lineEnd - lineStart), tableValue});
            ++count;
            pending = false;
        }
    }
    return count;
}

// Where the heading jump puts the caret: first far past the heading, then on its first byte,
// so that the view scrolls back up by the least amount and shows the heading's line on top.
constexpr std::int64_t ScrollOvershoot = 100000;
constexpr Position HeadingJumpTarget(std::size_t entry, Position tableValue) {
    return tableValue + (entry == 0 ? 0 : 2);
}

}  // namespace velmora
