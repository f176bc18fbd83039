/*
 * Presents a TextView to screen readers and similar tools through Qt's text interface, which
 * counts in characters where the Viewer counts in bytes. Requests convert their offsets through
 * the view's CharOffsets, ask the Viewer or the layout, and convert the answer back; no text or
 * offsets are kept here. The queries for text at, before and after an offset all rest on UnitAt.
 * InstallTextViewAccessibility has to run before Qt first asks for a view's interface, since Qt
 * keeps the one it made.
 */
#include "platform/qt/view/text_view_accessible.h"

#include <QAccessible>
#include <QFontInfo>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/qt/view/text_view.h"

namespace velmora::qt {
namespace {

// Null for anything but a TextView lets Qt go on to its other factories. Qt owns the interface
// returned.
QAccessibleInterface* TextViewAccessibleFactory(const QString& /*className*/, QObject* object) {
    if (auto* view = qobject_cast<TextView*>(object)) return new TextViewAccessible(view);
    return nullptr;
}

// The most characters of a line that one line unit holds.
constexpr std::int64_t kLongestLineUnit = 4096;

// QChar holds one UTF-16 unit, as char16_t does, so the units are copied without conversion.
QString ToQString(const std::u16string& text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace

void InstallTextViewAccessibility() {
    static bool installed = false;
    if (installed) return;
    QAccessible::installFactory(TextViewAccessibleFactory);
    installed = true;
}

TextViewAccessible::TextViewAccessible(TextView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

// The constructor takes only a TextView, so the cast holds.
TextView* TextViewAccessible::View() const { return static_cast<TextView*>(widget()); }

// Qt reaches the text methods only through this answer. The cast comes before the conversion to
// void* because the text interface is a separate base with its own address inside the object.
void* TextViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// The role given in the constructor announces an editable field; readOnly corrects that for the
// reader.
QAccessible::State TextViewAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void TextViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const Viewer& viewer = View()->GetViewer();
    if (selectionIndex != 0 || viewer.SelLength() == 0) return;
    const CharOffsets& offsets = View()->Offsets();
    *startOffset = QtOffset(offsets.OffsetOf(viewer.SelStart()));
    *endOffset = QtOffset(offsets.OffsetOf(viewer.SelStart() + viewer.SelLength()));
}

int TextViewAccessible::selectionCount() const { return View()->GetViewer().SelLength() > 0 ? 1 : 0; }

// There is at most one selection, so adding one replaces it.
void TextViewAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

// Collapses the selection onto the caret, which stays where it is.
void TextViewAccessible::removeSelection(int selectionIndex) {
    Viewer& viewer = View()->GetViewer();
    if (selectionIndex == 0) viewer.SetSelection(viewer.Caret(), viewer.Caret());
}

void TextViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    const CharOffsets& offsets = View()->Offsets();
    View()->GetViewer().SetSelection(offsets.PositionOf(FromQtOffset(startOffset)),
                                     offsets.PositionOf(FromQtOffset(endOffset)));
}

int TextViewAccessible::cursorPosition() const {
    return QtOffset(View()->Offsets().OffsetOf(View()->GetViewer().Caret()));
}

void TextViewAccessible::setCursorPosition(int position) {
    const Position p = View()->Offsets().PositionOf(FromQtOffset(position));
    View()->GetViewer().SetSelection(p, p);
}

// Forwards to the base; the overload that takes offsets would otherwise hide this one.
QString TextViewAccessible::text(QAccessible::Text type) const { return QAccessibleWidget::text(type); }

QString TextViewAccessible::text(int startOffset, int endOffset) const {
    return ToQString(View()->Offsets().Text(FromQtOffset(startOffset), FromQtOffset(endOffset)));
}

int TextViewAccessible::characterCount() const { return static_cast<int>(View()->Offsets().Count()); }

// Gives the unit around `offset` as a half-open range of characters. The offset is first clamped
// to the text; at the very end the unit can be empty.
TextViewAccessible::Unit TextViewAccessible::UnitAt(CharOffset offset,
                                                   QAccessible::TextBoundaryType boundaryType) const {
    const CharOffsets& offsets = View()->Offsets();
    const CharOffset count = offsets.End();
    offset = std::clamp(offset, CharOffset(0), count);
    const ViewLayout& layout = View()->Layout();
    const DocumentText& document = layout.Document();
    const Position p = offsets.PositionOf(offset);
    const LineIndex line = document.LineOf(p);
    // The line after the last has no start, so the end of the text stands in and the last line
    // needs no special case.
    const auto lineStartOffset = [&](LineIndex l) {
        return l < document.LineCount() ? offsets.OffsetOf(document.LineStart(l)) : count;
    };
    switch (boundaryType) {
        case QAccessible::CharBoundary:
            return {offset, std::min(offset + 1, count)};
        case QAccessible::WordBoundary: {
            const LineChar at = layout.ToLineChar(p);
            // The line break is a unit of its own.
            if (at.ch >= layout.Line(line).CharCount()) return {offset, std::min(offset + 1, count)};
            // WordAt gives indexes within the line, which become offsets in the whole text by way
            // of byte positions.
            const auto [first, last] = layout.WordAt(at);
            return {offsets.OffsetOf(layout.ToPosition({line, first})),
                    offsets.OffsetOf(layout.ToPosition({line, last}))};
        }
        case QAccessible::SentenceBoundary:
        case QAccessible::ParagraphBoundary:
        case QAccessible::LineBoundary: {
            // A line with its line break; a document has no units between words and lines. A
            // reader asks for the line at the caret after every move, so a long line goes in
            // pieces counted from its start, each a unit of its own.
            const CharOffset start = lineStartOffset(line);
            const CharOffset end = lineStartOffset(line + 1);
            // Integer division finds the piece: in a line that starts at 1000, offset 10000 is
            // 9000 characters in, 9000 / 4096 is 2, and the piece starts at 1000 + 8192 = 9192. It
            // ends at 13288 or at the line's end, whichever comes first.
            const CharOffset piece = start + (offset - start) / kLongestLineUnit * kLongestLineUnit;
            return {piece, std::min(end, piece + kLongestLineUnit)};
        }
        case QAccessible::NoBoundary:
            return {CharOffset(0), count};
    }
    return {offset, offset};
}

QString TextViewAccessible::TextOfUnit(Unit unit, int* startOffset, int* endOffset) const {
    *startOffset = QtOffset(unit.start);
    *endOffset = QtOffset(unit.end);
    return ToQString(View()->Offsets().Text(unit.start, unit.end));
}

QString TextViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const {
    return TextOfUnit(UnitAt(FromQtOffset(offset), boundaryType), startOffset, endOffset);
}

QString TextViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const {
    const Unit unit = UnitAt(FromQtOffset(offset), boundaryType);
    // The first unit has none before it: the result is empty, at 0. Otherwise the character just
    // before this unit's start lies in the previous unit, so UnitAt finds it from there.
    if (unit.start <= CharOffset(0)) {
        *startOffset = *endOffset = 0;
        return {};
    }
    return TextOfUnit(UnitAt(unit.start - 1, boundaryType), startOffset, endOffset);
}

QString TextViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                            int* endOffset) const {
    const CharOffset count = View()->Offsets().End();
    const Unit unit = UnitAt(FromQtOffset(offset), boundaryType);
    // Ranges are half-open, so unit.end is already the first character of the next unit, unless
    // the text ends there.
    if (unit.end >= count) {
        *startOffset = *endOffset = QtOffset(count);
        return {};
    }
    return TextOfUnit(UnitAt(unit.end, boundaryType), startOffset, endOffset);
}

QRect TextViewAccessible::characterRect(int offset) const {
    TextView* view = View();
    const Position p = view->Offsets().PositionOf(FromQtOffset(offset));
    const auto corner = view->PointOfPosition(p);
    if (!corner) return {};
    const ViewLayout& layout = view->Layout();
    const LineChar at = layout.ToLineChar(p);
    const LineLayout& line = layout.Line(at.line);
    // At the end of a line there is no character to measure, so half an ideographic space stands
    // in.
    const double advance =
        at.ch < line.CharCount() ? line.WalkFrom(at.ch).Current().advance : layout.GetAdvances().HalfWidth();
    const QSize size(std::max(1, static_cast<int>(std::lround(advance))), view->LineHeight());
    return QRect(view->viewport()->mapToGlobal(*corner), size);
}

int TextViewAccessible::offsetAtPoint(const QPoint& point) const {
    TextView* view = View();
    const QPoint local = view->viewport()->mapFromGlobal(point);
    // PositionAtPoint would answer for points outside as well, counting rows on beyond the view,
    // so they are turned away here.
    if (!view->viewport()->rect().contains(local)) return -1;
    return QtOffset(view->Offsets().OffsetOf(view->PositionAtPoint(local)));
}

void TextViewAccessible::scrollToSubstring(int startIndex, int endIndex) {
    const CharOffsets& offsets = View()->Offsets();
    // The start is revealed last, so that it is the end that stays in view when both don't fit.
    View()->RevealPosition(offsets.PositionOf(FromQtOffset(endIndex)));
    View()->RevealPosition(offsets.PositionOf(FromQtOffset(startIndex)));
}

QString TextViewAccessible::attributes(int /*offset*/, int* startOffset, int* endOffset) const {
    // One font and one colour for the whole text.
    *startOffset = 0;
    *endOffset = characterCount();
    // QFontInfo names the family really in use, which may be a substitute for the face in the
    // settings; the size is the one set.
    return QStringLiteral("font-family:%1;font-size:%2pt;")
        .arg(QFontInfo(View()->TextFont()).family())
        .arg(View()->Config().Font().points);
}

}  // namespace velmora::qt
