#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/layout/display_char.h"
#include "viewer/strong_index.h"

namespace velmora {

// A character of one line, counted from the line's start; a two-byte character is one.
using CharIndex = StrongIndex<struct CharTag>;
// A screen row of one line, counted from the line's first row (always 0 without wrapping).
using RowIndex = StrongIndex<struct RowTag>;
namespace index_literals {
// Indexes written as numbers: 3_ch, 1_row.
constexpr CharIndex operator""_ch(unsigned long long ch) { return CharIndex(static_cast<std::int64_t>(ch)); }
constexpr RowIndex operator""_row(unsigned long long row) { return RowIndex(static_cast<std::int64_t>(row)); }
}  // namespace index_literals

// The advance of every character in the current font, measured once per character on first
// use, and the tab stops (8 half-width columns).
class Advances {
public:
    using Measure = std::function<double(char16_t)>;
    Advances(Measure measure, double halfWidth);

    double Of(char16_t c) const {
        float w = widths_[c];
        if (w < 0) w = Fill(c);
        return w;
    }
    double HalfWidth() const { return halfWidth_; }
    // The advance of a tab that begins at x: to the next tab stop after x.
    double TabAdvance(double x) const;

private:
    float Fill(char16_t c) const;

    Measure measure_;
    double halfWidth_;
    mutable std::vector<float> widths_;
};

// Where one line's characters stand: its rows (breaks found when the view wraps) and, every
// few hundred characters, a checkpoint from which any character's byte offset and x can be
// found by a short walk. It keeps no object per character, so a line of many megabytes costs
// one walk to lay out and little memory, and a query costs at most one checkpoint's span.
// The layout shares the advances it was made with; the line's bytes must outlive it.
class LineLayout {
public:
    // `bytes`: the line's own bytes, without its CR LF. `wrapWidth` 0: no wrapping.
    LineLayout(std::string_view bytes, std::shared_ptr<const Advances> advances, double wrapWidth);
    LineLayout(const LineLayout&) = delete;
    LineLayout& operator=(const LineLayout&) = delete;

    CharIndex CharCount() const { return charCount_; }
    // The number of rows, at least 1.
    std::int64_t RowCount() const { return static_cast<std::int64_t>(rowStarts_.size()); }
    CharIndex RowBegin(RowIndex row) const { return rowStarts_[static_cast<std::size_t>(row.get())]; }
    CharIndex RowEnd(RowIndex row) const;
    // The row that shows the character; the line's end belongs to the last row.
    RowIndex RowOfChar(CharIndex c) const;
    // The widest row, in pixels.
    double Width() const { return width_; }
    // Whether the layout is also the one for rows that break at `wrapWidth` (0: no wrapping):
    // true for a line of one row that fits that width.
    bool FitsWrapWidth(double wrapWidth) const { return RowCount() == 1 && (wrapWidth <= 0 || width_ <= wrapWidth); }

    // Byte offset within the line <-> character. A byte inside a character gives that
    // character; an offset at or past the line's end gives CharCount().
    CharIndex CharAtByte(std::int64_t byteOffset) const;
    std::int64_t ByteOfChar(CharIndex c) const;

    // Character <-> x within its row. XOfChar(CharCount()) is the end of the last row; the end
    // of an earlier row is RowEndX.
    double XOfChar(CharIndex c) const;
    double RowEndX(RowIndex row) const;
    // The character boundary in the row nearest to x: a point on a character's left half
    // stands before it, on its right half after it. Gives RowEnd(row) past the row's end.
    CharIndex CharAtX(RowIndex row, double x) const;

    // One step of a walk through the line's characters.
    struct Step {
        CharIndex index;
        std::int64_t byte = 0;
        RowIndex row;
        double x = 0;
        double advance = 0;
        DisplayChar ch;
    };
    // Walks forward from a character to the line's end, with x and row of each character.
    class Walker {
    public:
        bool AtEnd() const { return step_.index >= layout_->charCount_; }
        // The current character; valid while not AtEnd().
        const Step& Current() const { return step_; }
        // Index, byte, row and x are also valid at the end: the end of the last row.
        const Step& Position() const { return step_; }
        void Next();

    private:
        friend class LineLayout;
        Walker(const LineLayout* layout, Step start);
        void Measure();

        const LineLayout* layout_;
        Step step_;
    };
    Walker WalkFrom(CharIndex c) const;

    // The characters [first, end) as drawn (a tab shows as itself).
    std::u16string Glyphs(CharIndex first, CharIndex end) const;

private:
    struct Checkpoint {
        CharIndex index;
        std::int64_t byte;
        RowIndex row;
        double x;
    };
    static constexpr std::int64_t kCheckpointSpacing = 256;

    void Lay(double wrapWidth);
    // The walk that starts at the nearest checkpoint at or before c.
    Walker WalkerBefore(CharIndex c) const;

    std::string_view bytes_;
    std::shared_ptr<const Advances> advances_;
    CharIndex charCount_;
    double width_ = 0;
    std::vector<CharIndex> rowStarts_{CharIndex(0)};
    std::vector<Checkpoint> checkpoints_;
};

}  // namespace velmora
