#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "viewer/document_text.h"

namespace velmora {

class Viewer;

// Where a heading stands in the text.
struct Heading {
    std::string_view text;  // the line's bytes, without its CR LF
    // Entry 0: the heading's own first position. Every later entry: the CR of the line break
    // that ends the last blank line before it (the heading begins 2 positions further on).
    Position position;
};

// The headings of a run of lines, found ahead of the scan that lists them: the line of each
// and where its bytes begin and end in the text. The bytes of the first `copied` are also
// copied one after another into `bytes`, so that listing them reads memory in order.
struct HeadingsFound {
    std::vector<LineIndex> lines;
    std::vector<Position> starts;
    std::vector<Position> ends;
    std::size_t copied = 0;
    std::string bytes;
};

// The first `capacity` headings among the lines [first, last) of the text, those lines cut
// into `parts` runs of about equal length, each run searched by a thread of its own. Whether
// the first line of a run follows a blank one is read from the line before it. The copies of
// each run's headings take at most an eighth of its bytes: a text of many long headings costs
// no second text's worth of memory.
std::vector<HeadingsFound> FindHeadingsInParts(const DocumentText& text, LineIndex first, LineIndex last,
                                               std::size_t capacity, unsigned parts);

// How ScanHeadings walks a text: with one thread, line by line; with more, its lines taken in
// stretches of `stretchLines`, the headings of each found ahead by that many threads.
struct HeadingScanPlan {
    unsigned threads = 1;
    std::int64_t stretchLines = 0;
};
// One thread below 32 MiB; then one per 16 MiB, at most one per core, and stretches of about
// 8 MiB per thread, so that the window waits only milliseconds between two calls of nextLine.
HeadingScanPlan HeadingScanPlanFor(const DocumentText& text);

// Walks the text's lines as ScanHeadings does, a stretch of lines at a time, their headings
// found ahead by FindHeadingsInParts: the same calls of `nextLine` and `add` in the same order.
template <class NextLine, class Add>
std::size_t ScanHeadingsInStretches(const DocumentText& text, std::size_t capacity, const HeadingScanPlan& plan,
                                    NextLine&& nextLine, Add&& add) {
    if (capacity == 0) return 0;
    std::size_t count = 0;
    LineIndex line(0);
    const LineIndex lines = text.LineCount();
    for (LineIndex first(0); first < lines;) {
        const LineIndex last = std::min(first + plan.stretchLines, lines);
        for (HeadingsFound& part : FindHeadingsInParts(text, first, last, capacity - count, plan.threads)) {
            // Freed once listed: the copies and the list they fill do not take memory twice.
            const HeadingsFound listed = std::move(part);
            std::size_t copyAt = 0;
            for (std::size_t i = 0; i < listed.lines.size(); ++i) {
                for (; line <= listed.lines[i]; ++line)
                    if (!nextLine()) return count;
                const Position start = listed.starts[i];
                const auto length = static_cast<std::size_t>(listed.ends[i] - start);
                const std::string_view bytes = i < listed.copied ? std::string_view(listed.bytes).substr(copyAt, length)
                                                                 : text.Slice(start, listed.ends[i] - start);
                copyAt += length;
                add(Heading{bytes, count == 0 ? start : start - 2});
                if (++count == capacity) return count;
            }
        }
        first = last;
    }
    for (; line < lines; ++line)
        if (!nextLine()) break;
    return count;
}

// Walks the text from line break to line break and reports every heading: the first line that
// is not blank, and every line that is not blank and follows one or more blank lines (a blank
// line holds no byte; only CR LF separates lines). Before each line it calls `nextLine`, which
// returns false to end the scan at once. Stops after `capacity` headings. Returns their number.
// A template, so that the per-line call costs nothing on texts of millions of lines. A large
// text's headings are found ahead on several threads (their bytes lie far apart, and reading
// them one after another would wait for memory at each); the calls stay the same.
template <class NextLine, class Add>
std::size_t ScanHeadings(const DocumentText& text, std::size_t capacity, NextLine&& nextLine, Add&& add) {
    if (const HeadingScanPlan plan = HeadingScanPlanFor(text); plan.threads > 1)
        return ScanHeadingsInStretches(text, capacity, plan, nextLine, add);
    std::size_t count = 0;
    bool pending = true;
    // The line index holds every CR LF of the text, so the whole rest of the text is always
    // in reach: a long line hides nothing after it.
    const LineIndex lines = text.LineCount();
    for (LineIndex line(0); line < lines && count < capacity; ++line) {
        if (!nextLine()) break;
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
// The jump itself: the caret to `target` by way of ScrollOvershoot past it.
void JumpTo(Viewer& viewer, Position target);

}  // namespace velmora
