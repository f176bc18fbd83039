#pragma once

#include <optional>
#include <vector>

#include "viewer/hit_spans.h"
#include "viewer/layout/line_layout.h"
#include "viewer/layout/view_layout.h"

namespace velmora {

// Characters [first, end) of one line.
struct CharRun {
    CharIndex first;
    CharIndex end;
    bool operator==(const CharRun&) const = default;
};

// The runs of the characters [first, end) of a line, starting at byte `lineStart`, that a hit
// covers a byte of, in order and apart from each other. Costs two binary searches in the hits
// and one walk over the characters asked for, however many hits the list holds.
std::vector<CharRun> MarkedRuns(const LineLayout& line, Position lineStart, CharIndex first,
                                CharIndex end, const HitSpans& hits);

// The marks of a strip of `pixels` rows beside the scroll bar, whose scale holds `total` values
// (the bar's range and its page): a pixel row stands for the lines whose first row's scroll value
// falls in its share of that scale, the last row also for the lines past it. One mark for every
// row that holds the start of a hit.
struct StripMarks {
    std::vector<int> rows;
    // The row of the hit the user went to last.
    std::optional<int> current;
};
StripMarks MarkStrip(const ViewLayout& layout, const HitSpans& hits, int pixels,
                     std::int64_t total);

}  // namespace velmora
