// Painting: only the rows in view, and in each row only the characters in view.
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QString>
#include <algorithm>
#include <cmath>

#include "platform/qt/view/text_view.h"
#include "viewer/layout/hit_marks.h"

namespace velmora::qt {
namespace {

// Glyphs are drawn in runs of at most this many characters, each run at its own place, so
// that a difference between a run's shaped width and the sum of its advances cannot add up
// along a line.
constexpr std::size_t kMaxRun = 32;


QColor ToQColor(Rgba c) { return QColor(c.r, c.g, c.b, c.a); }

}  // namespace

void TextView::paintEvent(QPaintEvent* /*event*/) {
    marksRepaintPending_ = false;
    QPainter painter(viewport());
    const ViewColours& colours = config_.Colours();
    painter.fillRect(viewport()->rect(), ToQColor(colours.background));
    painter.setFont(font_);
    if (!loadNote_.isEmpty()) {
        painter.setPen(ToQColor(colours.text));
        painter.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap, loadNote_);
        return;
    }

    const Position selStart = viewer_.SelStart();
    const LineChar selFirst = layout_.ToLineChar(selStart);
    const LineChar selEnd = layout_.ToLineChar(selStart + viewer_.SelLength());
    RowPos row = top_;
    for (int y = 0; y < viewport()->height(); y += LineHeight()) {
        PaintRow(painter, row, y, selFirst, selEnd);
        const RowPos next = layout_.Advance(row, 1);
        if (next == row) break;  // the text's last row
        row = next;
    }

    if (hasFocus()) {
        if (const auto caret = PointOfPosition(viewer_.Caret(), caretAtRowEnd_))
            painter.fillRect(caret->x(), caret->y(), kCaretWidth, LineHeight(), ToQColor(colours.text));
    }
    // Lines laid out for this paint may be wider than the horizontal range knew.
    if (!layout_.Wraps() && layout_.ContentWidth() > scrolledContentWidth_) UpdateScrollBars();
}

void TextView::PaintRow(QPainter& painter, RowPos row, int y, LineChar selFirst, LineChar selEnd) const {
    const ViewColours& colours = config_.Colours();
    const int lineHeight = LineHeight();
    const LineLayout& line = layout_.Line(row.line);
    const CharIndex end = line.RowEnd(row.row);
    const double shift = kLeftMargin - left_;
    const double right = viewport()->width() - shift;
    const auto selected = [&](CharIndex ch) {
        const LineChar at{row.line, ch};
        return selFirst <= at && at < selEnd;
    };

    // Start one character left of the view's edge, so that a character cut by it is drawn.
    const CharIndex first = std::max(line.RowBegin(row.row), line.CharAtX(row.row, -shift) - 1);
    PaintMarks(painter, line, row, first, std::min(end, line.CharAtX(row.row, right) + 1), y,
               shift);
    LineLayout::Walker walker = line.WalkFrom(first);
    std::u16string run;
    double runX = 0;
    double runEnd = 0;
    bool runSelected = false;
    bool runMarks = false;
    const auto flush = [&] {
        if (run.empty()) return;
        const QRectF box(runX + shift, y, runEnd - runX, lineHeight);
        if (runSelected) painter.fillRect(box, ToQColor(colours.selectedBackground));
        QColor pen = ToQColor(runSelected ? colours.selectedText : colours.text);
        // Marks are drawn half-way to the background, so that "←" for a lone CR is not taken
        // for the arrow character of the text.
        if (runMarks) pen.setAlphaF(0.5f);
        painter.setPen(pen);
        painter.drawText(QPointF(runX + shift, y + config_.Ascent()),
                         QString(reinterpret_cast<const QChar*>(run.data()), static_cast<qsizetype>(run.size())));
        run.clear();
    };
    for (; !walker.AtEnd() && walker.Current().index < end; walker.Next()) {
        const LineLayout::Step& s = walker.Current();
        if (s.x > right) break;
        const bool isSelected = selected(s.index);
        if (s.ch.tab || isSelected != runSelected || s.ch.mark != runMarks || run.size() >= kMaxRun) flush();
        if (s.ch.tab) {
            if (isSelected)
                painter.fillRect(QRectF(s.x + shift, y, s.advance, lineHeight), ToQColor(colours.selectedBackground));
            continue;
        }
        if (run.empty()) {
            runX = s.x;
            runSelected = isSelected;
            runMarks = s.ch.mark;
        }
        run.push_back(s.ch.glyph);
        runEnd = s.x + s.advance;
    }
    flush();

    // A selected line break shows as a half-width block after the line's last row.
    if (row.row.get() + 1 == line.RowCount() && selected(line.CharCount())) {
        const double x = line.RowEndX(row.row) + shift;
        const double width = std::max(3.0, layout_.GetAdvances().HalfWidth());
        painter.fillRect(QRectF(x, y, width, lineHeight), ToQColor(colours.selectedBackground));
    }
}

void TextView::PaintMarks(QPainter& painter, const LineLayout& line, RowPos row, CharIndex first,
                          CharIndex end, int y, double shift) const {
    const HitSpans& hits = viewer_.Marks();
    if (hits.Empty()) return;
    const QColor colour = ToQColor(config_.Colours().markedBackground);
    for (const CharRun& run :
         MarkedRuns(line, layout_.Document().LineStart(row.line), first, end, hits)) {
        const double left = line.XOfChar(run.first);
        // The end of a run that closes a wrapped row is that row's end, not the next row's start.
        const double right =
            line.RowOfChar(run.end) == row.row ? line.XOfChar(run.end) : line.RowEndX(row.row);
        painter.fillRect(QRectF(left + shift, y, right - left, LineHeight()), colour);
    }
}

}  // namespace velmora::qt
