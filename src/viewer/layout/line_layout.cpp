#include "viewer/layout/line_layout.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <string_view>

namespace velmora {

Advances::Advances(Measure measure, double halfWidth)
    : measure_(std::move(measure)), halfWidth_(halfWidth), widths_(0x10000, -1.0f) {}

float Advances::Fill(char16_t c) const {
    const float w = static_cast<float>(std::max(0.0, measure_(c)));
    widths_[c] = w;
    return w;
}

double Advances::TabAdvance(double x) const {
    const double stop = 8 * halfWidth_;
    if (stop <= 0) return 0;
    return (std::floor(x / stop) + 1) * stop - x;
}

namespace {

bool IsBlank(const DisplayChar& ch) { return ch.tab || ch.glyph == u' ' || ch.glyph == u'\u3000'; }

// Closing punctuation, the prolonged sound mark and small kana never begin a row.
bool NeverBeginsRow(char16_t c) {
    static const std::bitset<0x10000> closing = [] {
        std::bitset<0x10000> set;
        const std::u16string_view chars =
            u"、。，．・：；？！ー）」』】〕〉》’”ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ｡｣､･ｰ"
            u"ﾞﾟ)]},.:;?!";
        for (char16_t ch : chars) set.set(ch);
        return set;
    }();
    return closing[c];
}

// A row may break between two characters unless both belong to a run of ASCII letters,
// digits and signs, or the second may not begin a row; after a blank it always may.
bool BreakAllowedBetween(const DisplayChar& before, const DisplayChar& after) {
    if (IsBlank(before)) return true;
    if (NeverBeginsRow(after.glyph)) return false;
    const auto asciiGraphic = [](const DisplayChar& ch) { return ch.glyph > u' ' && ch.glyph < u'\x7F'; };
    return !(asciiGraphic(before) && asciiGraphic(after));
}

}  // namespace

LineLayout::LineLayout(std::string_view bytes, std::shared_ptr<const Advances> advances, double wrapWidth)
    : bytes_(bytes), advances_(std::move(advances)) {
    Lay(wrapWidth);
}

// One walk over the line places the checkpoints and, when wrapping, breaks the rows greedily:
// a row takes characters while they fit; a character that does not fit starts the next row at
// the last break opportunity of the row, or itself when the row has none. Blanks may hang past
// the edge. Each row holds at least one character. Going back to a break opportunity drops
// the checkpoints placed after it; the walk places them again on the new row.
void LineLayout::Lay(double wrapWidth) {
    const bool wraps = wrapWidth > 0;
    CharIndex index(0);
    std::size_t byte = 0;
    double x = 0;
    CharIndex rowBegin(0);
    CharIndex breakIndex(-1);
    std::size_t breakByte = 0;
    double breakX = 0;
    DisplayChar previous;
    while (byte < bytes_.size()) {
        const DisplayChar ch = DisplayCharAt(bytes_, byte);
        if (wraps && index > rowBegin && BreakAllowedBetween(previous, ch)) {
            breakIndex = index;
            breakByte = byte;
            breakX = x;
        }
        const double advance = ch.tab ? advances_->TabAdvance(x) : advances_->Of(ch.glyph);
        if (wraps && x + advance > wrapWidth && index > rowBegin && !IsBlank(ch)) {
            if (breakIndex > rowBegin) {
                index = breakIndex;
                byte = breakByte;
                x = breakX;
                while (checkpoints_.back().index >= index) checkpoints_.pop_back();
            }
            width_ = std::max(width_, x);
            rowStarts_.push_back(index);
            rowBegin = index;
            breakIndex = CharIndex(-1);
            x = 0;
            continue;
        }
        if (index.get() % kCheckpointSpacing == 0)
            checkpoints_.push_back({index, static_cast<std::int64_t>(byte), RowIndex(RowCount() - 1), x});
        x += advance;
        byte += static_cast<std::size_t>(ch.bytes);
        ++index;
        previous = ch;
    }
    width_ = std::max(width_, x);
    charCount_ = index;
    if (checkpoints_.empty()) checkpoints_.push_back({CharIndex(0), 0, RowIndex(0), 0});
}

LineLayout::Walker::Walker(const LineLayout* layout, Step start) : layout_(layout), step_(start) { Measure(); }

void LineLayout::Walker::Measure() {
    if (step_.byte >= static_cast<std::int64_t>(layout_->bytes_.size())) {
        step_.advance = 0;
        return;
    }
    step_.ch = DisplayCharAt(layout_->bytes_, static_cast<std::size_t>(step_.byte));
    step_.advance = step_.ch.tab ? layout_->advances_->TabAdvance(step_.x) : layout_->advances_->Of(step_.ch.glyph);
}

void LineLayout::Walker::Next() {
    step_.x += step_.advance;
    step_.byte += step_.ch.bytes;
    ++step_.index;
    const auto nextRow = static_cast<std::size_t>(step_.row.get() + 1);
    if (nextRow < layout_->rowStarts_.size() && step_.index == layout_->rowStarts_[nextRow]) {
        ++step_.row;
        step_.x = 0;
    }
    Measure();
}

LineLayout::Walker LineLayout::WalkerBefore(CharIndex c) const {
    const auto at =
        std::min(static_cast<std::size_t>(std::max<std::int64_t>(c.get(), 0) / kCheckpointSpacing), checkpoints_.size() - 1);
    const Checkpoint& cp = checkpoints_[at];
    Step start;
    start.index = cp.index;
    start.byte = cp.byte;
    start.row = cp.row;
    start.x = cp.x;
    return Walker(this, start);
}

LineLayout::Walker LineLayout::WalkFrom(CharIndex c) const {
    Walker walker = WalkerBefore(c);
    while (walker.step_.index < c && !walker.AtEnd()) walker.Next();
    return walker;
}

CharIndex LineLayout::RowEnd(RowIndex row) const {
    const auto next = static_cast<std::size_t>(row.get() + 1);
    return next < rowStarts_.size() ? rowStarts_[next] : charCount_;
}

RowIndex LineLayout::RowOfChar(CharIndex c) const {
    const auto it = std::upper_bound(rowStarts_.begin(), rowStarts_.end(), c);
    return RowIndex(std::max<std::int64_t>(0, it - rowStarts_.begin() - 1));
}

CharIndex LineLayout::CharAtByte(std::int64_t byteOffset) const {
    if (byteOffset >= static_cast<std::int64_t>(bytes_.size())) return charCount_;
    if (byteOffset <= 0) return CharIndex(0);
    const auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), byteOffset,
                                     [](std::int64_t b, const Checkpoint& cp) { return b < cp.byte; });
    Walker walker = WalkerBefore((it - 1)->index);
    while (!walker.AtEnd() && walker.step_.byte + walker.step_.ch.bytes <= byteOffset) walker.Next();
    return walker.step_.index;
}

std::int64_t LineLayout::ByteOfChar(CharIndex c) const { return WalkFrom(c).Position().byte; }

double LineLayout::XOfChar(CharIndex c) const { return WalkFrom(c).Position().x; }

double LineLayout::RowEndX(RowIndex row) const {
    if (row.get() + 1 >= RowCount()) return XOfChar(charCount_);
    const Walker walker = WalkFrom(RowEnd(row) - 1);
    return walker.Current().x + walker.Current().advance;
}

CharIndex LineLayout::CharAtX(RowIndex row, double x) const {
    const CharIndex begin = RowBegin(row);
    const CharIndex end = RowEnd(row);
    // The checkpoints inside the row are in order of x: start from the last one left of x.
    auto first = std::lower_bound(checkpoints_.begin(), checkpoints_.end(), begin,
                                  [](const Checkpoint& cp, CharIndex c) { return cp.index < c; });
    auto last = std::lower_bound(first, checkpoints_.end(), end,
                                 [](const Checkpoint& cp, CharIndex c) { return cp.index < c; });
    auto from = std::upper_bound(first, last, x, [](double v, const Checkpoint& cp) { return v < cp.x; });
    Walker walker = from == first ? WalkFrom(begin) : WalkerBefore((from - 1)->index);
    for (; !walker.AtEnd() && walker.step_.index < end; walker.Next()) {
        const Step& s = walker.Current();
        if (x < s.x + s.advance / 2) return s.index;
    }
    return end;
}

std::u16string LineLayout::Glyphs(CharIndex first, CharIndex end) const {
    std::u16string out;
    for (Walker walker = WalkFrom(first); !walker.AtEnd() && walker.step_.index < end; walker.Next())
        out.push_back(walker.Current().ch.tab ? u'\t' : walker.Current().ch.glyph);
    return out;
}

}  // namespace velmora
