/*
 * Answers questions of position, rows and scrolling by laying out single lines on demand. The
 * conversions go through Line, which drops layouts of an older font, then reuses or rebuilds the
 * cached one. Row walks count the rows of real layouts, while the scroll scale is estimated from
 * byte offsets, so that its binary searches lay nothing out. The cache and the width records
 * change inside const methods, so calls on one instance must not overlap between threads.
 */
#include "viewer/layout/view_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora {
namespace {

// Enough for every line of a tall view at the smallest size, plus the rows walked when a
// scroll reaches a view's height beyond it.
constexpr std::size_t kCachedLines = 1024;
// How far a double click looks for the ends of a word, in characters each way.
constexpr std::int64_t kWordReach = 4096;

}  // namespace

ViewLayout::ViewLayout(const DocumentText& document, const RendererConfig& config)
    : document_(&document), config_(&config), fontRevision_(config.FontRevision()) {}

void ViewLayout::TextReplaced() {
    // Left unset, this makes the next ContentWidth scan all lines again.
    longestLineBytes_.reset();
    cache_.clear();
    widestLaidOut_ = 0;
}

void ViewLayout::TextAppended(LineIndex firstChanged) {
    // The laid-out lines point into the text's bytes, which may have moved to a larger buffer;
    // only the lines in sight are laid out again.
    cache_.clear();
    // Nothing to update before the first ContentWidth, whose scan will cover the added lines too.
    // Otherwise the old maximum still holds, because appending shortens no line; widestLaidOut_ is
    // kept for the same reason.
    if (!longestLineBytes_) return;
    for (LineIndex line = firstChanged; line < document_->LineCount(); ++line)
        longestLineBytes_ =
            std::max(*longestLineBytes_, document_->LineEnd(line) - document_->LineStart(line));
}

// Called before cached data is read, so a font change needs no notice to this class.
// longestLineBytes_ survives, since it counts bytes and not pixels.
void ViewLayout::FollowFont() const {
    if (fontRevision_ == config_->FontRevision()) return;
    fontRevision_ = config_->FontRevision();
    cache_.clear();
    widestLaidOut_ = 0;
}

const LineLayout& ViewLayout::Line(LineIndex line) const {
    FollowFont();
    // Each call takes a new stamp, so no two cached lines share one; Evict relies on that to split
    // them evenly.
    const std::uint64_t now = ++useClock_;
    const double wrapWidth = config_->WrapWidth();
    if (auto it = cache_.find(line); it != cache_.end()) {
        Cached& cached = it->second;
        cached.lastUse = now;
        if (cached.wrapWidth == wrapWidth) return *cached.layout;
        // A line of one row that fits the new width lays out the same; only the others break
        // anew, so that a width change costs nothing for short lines.
        if (cached.layout->FitsWrapWidth(wrapWidth)) {
            cached.wrapWidth = wrapWidth;
            return *cached.layout;
        }
        // The stale entry must go first: emplace below would keep an existing entry and discard
        // the new layout.
        cache_.erase(it);
    }
    const Position start = document_->LineStart(line);
    const std::string_view bytes = document_->Slice(start, document_->LineEnd(line) - start);
    auto layout = std::make_unique<const LineLayout>(bytes, config_->GetAdvances(), wrapWidth);
    ++linesLaidOut_;
    widestLaidOut_ = std::max(widestLaidOut_, layout->Width());
    // Evicting before the insertion keeps the layout about to be returned out of the eviction.
    if (cache_.size() >= kCachedLines) Evict();
    return *cache_.emplace(line, Cached{std::move(layout), wrapWidth, now}).first->second.layout;
}

void ViewLayout::Evict() const {
    // Drop the older half at once, so that the eviction costs little per line laid out.
    std::vector<std::uint64_t> uses;
    uses.reserve(cache_.size());
    for (const auto& [key, cached] : cache_) uses.push_back(cached.lastUse);
    // With 1024 entries the middle is the 513th oldest stamp: the 512 below it go and 512 stay.
    // The cache must not be empty here, as the middle is dereferenced.
    auto middle = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 2);
    std::nth_element(uses.begin(), middle, uses.end());
    const std::uint64_t threshold = *middle;
    std::erase_if(cache_,
                  [threshold](const auto& entry) { return entry.second.lastUse < threshold; });
}

LineChar ViewLayout::ToLineChar(Position p) const {
    p = std::clamp(p, Position(0), document_->End());
    const LineIndex line = document_->LineOf(p);
    return {line, Line(line).CharAtByte(p - document_->LineStart(line))};
}

Position ViewLayout::ToPosition(LineChar at) const {
    return document_->LineStart(at.line) + Line(at.line).ByteOfChar(at.ch);
}

RowPoint ViewLayout::ToRowPoint(LineChar at, bool atRowEnd) const {
    const LineLayout& layout = Line(at.line);
    const RowIndex row = layout.RowOfChar(at.ch);
    // A wrap boundary is one index with two places: if row 1 begins at character 80, index 80 is
    // the start of row 1 or, with atRowEnd, the right end of row 0. Row 0 has no row before it to
    // end.
    if (atRowEnd && row > RowIndex(0) && at.ch == layout.RowBegin(row))
        return {{at.line, row - 1}, layout.RowEndX(row - 1)};
    return {{at.line, row}, layout.XOfChar(at.ch)};
}

LineChar ViewLayout::FromRowPoint(RowPoint point, bool* atRowEnd) const {
    const LineLayout& layout = Line(point.row.line);
    const RowIndex row = std::clamp(point.row.row, RowIndex(0), RowIndex(layout.RowCount() - 1));
    const CharIndex ch = layout.CharAtX(row, point.x);
    // The line's last row reports false, as no further row begins at its end. Handing the flag
    // back to ToRowPoint returns to the same row.
    if (atRowEnd) *atRowEnd = row.get() + 1 < layout.RowCount() && ch == layout.RowEnd(row);
    return {point.row.line, ch};
}

LineChar ViewLayout::CharUnder(RowPoint point) const {
    const LineLayout& layout = Line(point.row.line);
    const RowIndex row = std::clamp(point.row.row, RowIndex(0), RowIndex(layout.RowCount() - 1));
    const CharIndex begin = layout.RowBegin(row);
    const CharIndex end = layout.RowEnd(row);
    // With characters 10 pixels wide, x = 27 gives index 3, whose left edge at 30 is right of the
    // point, so 2 is returned; x = 22 gives 2 directly. The row's end is tested apart, because on
    // a wrapped row that index belongs to the next row.
    const CharIndex ch = layout.CharAtX(row, point.x);
    // CharAtX gives the nearer boundary: on the right half of a character, the one after it.
    if (ch > begin && (ch == end || point.x < layout.XOfChar(ch))) return {point.row.line, ch - 1};
    return {point.row.line, ch};
}

// With wrapping on this may lay the line out, which ends the validity of a LineLayout reference
// the caller holds.
std::int64_t ViewLayout::RowsOf(LineIndex line) const {
    return Wraps() ? Line(line).RowCount() : 1;
}

RowPos ViewLayout::LastRow() const {
    const LineIndex last = document_->LineCount() - 1;
    return {last, RowIndex(RowsOf(last) - 1)};
}

RowPos ViewLayout::Advance(RowPos from, std::int64_t rows) const {
    const LineIndex lastLine = document_->LineCount() - 1;
    if (!Wraps()) return {std::clamp(from.line + rows, LineIndex(0), lastLine), RowIndex(0)};
    LineIndex line = from.line;
    std::int64_t row = from.row.get() + rows;
    if (row >= 0) {
        for (std::int64_t count = RowsOf(line); row >= count && line < lastLine;
             count = RowsOf(line)) {
            row -= count;
            ++line;
        }
        // On the last line the remainder may exceed its rows, and then the last row is the answer.
        return {line, RowIndex(std::min(row, RowsOf(line) - 1))};
    }
    while (row < 0 && line > LineIndex(0)) {
        --line;
        row += RowsOf(line);
    }
    return {line, RowIndex(std::max<std::int64_t>(row, 0))};
}

std::int64_t ViewLayout::Distance(RowPos from, RowPos to, std::int64_t cap) const {
    if (!Wraps()) return std::min(cap, to.line - from.line);
    // Every line has at least one row, so lines far apart are at least that many rows apart.
    if (to.line - from.line >= cap) return cap;
    // Can start negative: from row 2 of a line with 4 rows to row 1 of the next is 1 - 2 + 4 = 3.
    std::int64_t rows = to.row - from.row;
    for (LineIndex line = from.line; line < to.line && rows < cap; ++line) rows += RowsOf(line);
    return std::min(cap, rows);
}

RowPos ViewLayout::LastTop(std::int64_t visibleRows) const {
    // A view of 10 rows has its top 9 rows above the last one; a text with fewer rows gives its
    // first row.
    return Advance(LastRow(), -(std::max<std::int64_t>(visibleRows, 1) - 1));
}

std::int64_t ViewLayout::EstimatedRowsBefore(LineIndex line) const {
    if (!Wraps()) return line.get();
    const std::int64_t bytesPerRow = std::max<std::int64_t>(
        1,
        static_cast<std::int64_t>(config_->WrapWidth() / std::max(GetAdvances().HalfWidth(), 1.0)));
    // The bytes of the lines before `line`, without their line breaks.
    const Position start =
        line < document_->LineCount() ? document_->LineStart(line) : document_->End() + 2;
    return line.get() + (start.get() - 2 * line.get()) / bytesPerRow;
}

std::int64_t ViewLayout::ScrollValueOf(RowPos top) const {
    if (!Wraps()) return top.line.get();
    const std::int64_t before = EstimatedRowsBefore(top.line);
    const std::int64_t band = EstimatedRowsBefore(top.line + 1) - before;
    // A line can have more rows than estimated. Capping at its band keeps the value below the next
    // line's, so RowAtScrollValue finds this line again: before 20, band 3 and row 5 give 22.
    return before + std::min(top.row.get(), band - 1);
}

RowPos ViewLayout::RowAtScrollValue(std::int64_t value) const {
    const LineIndex lastLine = document_->LineCount() - 1;
    if (!Wraps()) return {std::clamp(LineIndex(value), LineIndex(0), lastLine), RowIndex(0)};
    LineIndex low(0);
    LineIndex high = lastLine;
    while (low < high) {
        // Rounds up, because `low = middle` would otherwise never end with high one above low.
        const LineIndex middle = low + (high - low + 1) / 2;
        if (EstimatedRowsBefore(middle) <= value)
            low = middle;
        else
            high = middle - 1;
    }
    // Only the line found is laid out; where it has fewer rows than estimated, its last row is
    // taken.
    const std::int64_t row =
        std::clamp<std::int64_t>(value - EstimatedRowsBefore(low), 0, RowsOf(low) - 1);
    return {low, RowIndex(row)};
}

LineIndex ViewLayout::FirstLineAtScrollValue(std::int64_t value) const {
    const LineIndex count = document_->LineCount();
    if (!Wraps()) return std::clamp(LineIndex(value), LineIndex(0), count);
    LineIndex low(0);
    // One past the last line, so that `count` is left when every line stands before the value.
    LineIndex high = count;
    while (low < high) {
        const LineIndex middle = low + (high - low) / 2;
        if (EstimatedRowsBefore(middle) < value)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

double ViewLayout::ContentWidth() const {
    FollowFont();
    if (!longestLineBytes_) {
        std::int64_t longest = 0;
        for (LineIndex line(0); line < document_->LineCount(); ++line)
            longest = std::max(longest, document_->LineEnd(line) - document_->LineStart(line));
        longestLineBytes_ = longest;
    }
    // A longest line of 200 bytes at 8 pixels gives 1600; a line laid out at 1720 raises the width
    // to that.
    return std::max(static_cast<double>(*longestLineBytes_) * GetAdvances().HalfWidth(),
                    widestLaidOut_);
}

std::pair<CharIndex, CharIndex> ViewLayout::WordAt(LineChar at) const {
    const LineLayout& layout = Line(at.line);
    const CharIndex count = layout.CharCount();
    if (count == CharIndex(0)) return {count, count};
    // The index at the line's end takes the last character, so a click past the text still finds a
    // word.
    const CharIndex c = std::clamp(at.ch, CharIndex(0), count - 1);
    const CharIndex first = std::max(CharIndex(0), c - kWordReach);
    const std::u16string glyphs = layout.Glyphs(first, std::min(count, c + kWordReach + 1));
    // The clicked character's place in the fetched stretch: for c = 5000, first is 904 and this is
    // 4096.
    const auto here = static_cast<std::size_t>(c - first);
    const CharClass cls = CharClassOf(glyphs[here]);
    if (cls == CharClass::Other) return {c, c + 1};
    std::size_t begin = here;
    std::size_t end = here + 1;
    while (begin > 0 && CharClassOf(glyphs[begin - 1]) == cls) --begin;
    while (end < glyphs.size() && CharClassOf(glyphs[end]) == cls) ++end;
    // Back from places in the stretch to indexes in the line.
    return {first + static_cast<std::int64_t>(begin), first + static_cast<std::int64_t>(end)};
}

}  // namespace velmora
