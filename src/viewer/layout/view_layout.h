#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "viewer/document_text.h"
#include "viewer/layout/line_layout.h"
#include "viewer/layout/renderer_config.h"

namespace velmora {

// A character of the document as the view counts it: its line and its index in the line.
// The line's end (before its CR LF) is CharCount() of the line.
struct LineChar {
    LineIndex line;
    CharIndex ch;
    // In the order of the text.
    auto operator<=>(const LineChar&) const = default;
};

// A screen row of the document: a line and one of its rows.
struct RowPos {
    LineIndex line;
    RowIndex row;
    auto operator<=>(const RowPos&) const = default;
};

// A point of the text: a row and x in pixels from the row's left edge.
struct RowPoint {
    RowPos row;
    double x = 0;
};

// The layout of a document for the view: the conversions between byte positions, characters,
// rows and x, and the row arithmetic of scrolling. It lays out only the lines asked for and
// keeps the last few hundred of them; nothing in it grows with the document but the line index
// that the document already has. It reads the font and the wrap width from the renderer
// configuration: a font change makes every kept line stale, a wrap width change only the lines
// that wrap or do not fit the new width. The document and the configuration must outlive it;
// call TextReplaced whenever the document's text changes.
class ViewLayout {
  public:
    ViewLayout(const DocumentText& document, const RendererConfig& config);
    ViewLayout(const ViewLayout&) = delete;
    ViewLayout& operator=(const ViewLayout&) = delete;

    void TextReplaced();
    // Bytes were added at the document's end, and lines from `firstChanged` on are new or longer:
    // the widest line is found among those alone.
    void TextAppended(LineIndex firstChanged);

    const DocumentText& Document() const { return *document_; }
    const RendererConfig& Config() const { return *config_; }
    const Advances& GetAdvances() const { return *config_->GetAdvances(); }
    bool Wraps() const { return config_->WrapWidth() > 0; }

    // The layout of a line in the current font and wrap width. The reference stays valid
    // until the next call of Line (also through the other members) or of TextReplaced; keep
    // the line index, not the reference.
    const LineLayout& Line(LineIndex line) const;

    // Byte position <-> character. A position inside a two-byte character gives that character,
    // a position inside a CR LF the end of its line, and beyond the text its end.
    LineChar ToLineChar(Position p) const;
    Position ToPosition(LineChar at) const;

    // Character <-> row and x. A character at the start of a wrapped row belongs to that row,
    // unless atRowEnd asks for the end of the row before (where End and a click past a row's
    // end put the caret). FromRowPoint reports in atRowEnd whether it gave such an end.
    RowPoint ToRowPoint(LineChar at, bool atRowEnd = false) const;
    LineChar FromRowPoint(RowPoint point, bool* atRowEnd = nullptr) const;
    // The character drawn under the point, wherever on it the point falls; past a row's end
    // the row's last character, and the line's end only on an empty line.
    LineChar CharUnder(RowPoint point) const;

    std::int64_t RowsOf(LineIndex line) const;
    RowPos LastRow() const;
    // The row `rows` rows after (before, when negative) `from`, within the document.
    RowPos Advance(RowPos from, std::int64_t rows) const;
    // Rows from `from` down to `to` (to not above from), or `cap` when there are more.
    std::int64_t Distance(RowPos from, RowPos to, std::int64_t cap) const;
    // The lowest top row that still fills a view of `visibleRows` rows.
    RowPos LastTop(std::int64_t visibleRows) const;

    // The vertical scroll bar's scale: lines without wrapping; with wrapping, rows estimated
    // from the line index (each line one row plus its bytes over the bytes a row holds), so
    // that no line has to be laid out to place the bar.
    std::int64_t ScrollValueOf(RowPos top) const;
    RowPos RowAtScrollValue(std::int64_t value) const;
    // The first line whose first row stands at or after the scroll value, LineCount() when
    // none does.
    LineIndex FirstLineAtScrollValue(std::int64_t value) const;

    // The width of the widest line: first estimated from the longest line in bytes times the
    // half-width advance, then refined by every line laid out.
    double ContentWidth() const;

    // How many line layouts it has made so far: what a change of the view cost, for the tests
    // that hold it to the lines on screen.
    std::int64_t LinesLaidOut() const { return linesLaidOut_; }

    // The characters [first, end) of the line's word at `at`: the run of characters of the same
    // class around it, at most a few thousand characters each way.
    std::pair<CharIndex, CharIndex> WordAt(LineChar at) const;

  private:
    std::int64_t EstimatedRowsBefore(LineIndex line) const;
    // Drops what was laid out in an older font.
    void FollowFont() const;
    void Evict() const;

    const DocumentText* document_;
    const RendererConfig* config_;

    struct Cached {
        std::unique_ptr<const LineLayout> layout;
        // The wrap width that the layout was made for or found to fit.
        double wrapWidth;
        std::uint64_t lastUse;
    };
    mutable std::unordered_map<LineIndex, Cached> cache_;
    mutable std::uint64_t fontRevision_;
    mutable std::uint64_t useClock_ = 0;
    mutable double widestLaidOut_ = 0;
    mutable std::optional<std::int64_t> longestLineBytes_;
    mutable std::int64_t linesLaidOut_ = 0;
};

}  // namespace velmora
