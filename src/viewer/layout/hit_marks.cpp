#include "viewer/layout/hit_marks.h"

#include <algorithm>

namespace velmora {

std::vector<CharRun> MarkedRuns(const LineLayout& line, Position lineStart, CharIndex first,
                                CharIndex end, const HitSpans& hits) {
    std::vector<CharRun> runs;
    end = std::min(end, line.CharCount());
    if (hits.Empty() || first >= end) return runs;
    const HitRange range =
        HitsWithin(hits, lineStart + line.ByteOfChar(first), lineStart + line.ByteOfChar(end));
    std::size_t k = range.first;
    for (LineLayout::Walker walker = line.WalkFrom(first); k < range.last && !walker.AtEnd();) {
        const CharIndex ch = walker.Current().index;
        if (ch >= end) break;
        const Position byte = lineStart + walker.Current().byte;
        walker.Next();
        const Position next = lineStart + walker.Position().byte;
        // Ends ascend, so a hit that ends before this character ends before every later one,
        // and of the hits left, the first starts soonest.
        while (k < range.last && hits.End(k) <= byte) ++k;
        if (k == range.last || hits.Start(k) >= next) continue;
        if (!runs.empty() && runs.back().end == ch)
            runs.back().end = ch + 1;
        else
            runs.push_back({ch, ch + 1});
    }
    return runs;
}

StripMarks MarkStrip(const ViewLayout& layout, const HitSpans& hits, int pixels,
                     std::int64_t total) {
    StripMarks marks;
    if (hits.Empty() || pixels <= 0) return marks;
    total = std::max<std::int64_t>(total, 1);
    const DocumentText& document = layout.Document();
    // Where the lines of each pixel row begin: a line whose scroll value v lies in the row's
    // share, r * total / pixels <= v < (r + 1) * total / pixels, is the first at or past the
    // share's rounded-up start.
    const auto rowStart = [&](int row) {
        // The estimates of a wrapped text may place its last lines past the scale: they go to
        // the last row.
        if (row == pixels) return document.End() + 1;
        const std::int64_t value = (row * total + pixels - 1) / pixels;
        const LineIndex line = layout.FirstLineAtScrollValue(value);
        return line < document.LineCount() ? document.LineStart(line) : document.End() + 1;
    };
    Position start = rowStart(0);
    for (int row = 0; row < pixels; ++row) {
        const Position end = rowStart(row + 1);
        if (end > start) {
            const std::size_t i = FirstHitFrom(hits, start);
            if (i < hits.count && hits.Start(i) < end) marks.rows.push_back(row);
            if (hits.current && *hits.current < hits.count && start <= hits.Start(*hits.current) &&
                hits.Start(*hits.current) < end)
                marks.current = row;
        }
        start = end;
    }
    return marks;
}

}  // namespace velmora
