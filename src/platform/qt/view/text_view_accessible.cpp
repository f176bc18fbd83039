#include "platform/qt/view/text_view_accessible.h"

#include <QAccessible>
#include <QFontInfo>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/qt/view/text_view.h"

namespace velmora::qt {
namespace {

QAccessibleInterface* TextViewAccessibleFactory(const QString& /*className*/, QObject* object) {
    if (auto* view = qobject_cast<TextView*>(object)) return new TextViewAccessible(view);
    return nullptr;
}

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

TextView* TextViewAccessible::View() const { return static_cast<TextView*>(widget()); }

void* TextViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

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
    *startOffset = static_cast<int>(offsets.OffsetOf(viewer.SelStart()));
    *endOffset = static_cast<int>(offsets.OffsetOf(viewer.SelStart() + viewer.SelLength()));
}

int TextViewAccessible::selectionCount() const { return View()->GetViewer().SelLength() > 0 ? 1 : 0; }

void TextViewAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void TextViewAccessible::removeSelection(int selectionIndex) {
    Viewer& viewer = View()->GetViewer();
    if (selectionIndex == 0) viewer.SetSelection(viewer.Caret(), viewer.Caret());
}

void TextViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    const CharOffsets& offsets = View()->Offsets();
    View()->GetViewer().SetSelection(offsets.PositionOf(startOffset), offsets.PositionOf(endOffset));
}

int TextViewAccessible::cursorPosition() const {
    return static_cast<int>(View()->Offsets().OffsetOf(View()->GetViewer().Caret()));
}

void TextViewAccessible::setCursorPosition(int position) {
    const Position p = View()->Offsets().PositionOf(position);
    View()->GetViewer().SetSelection(p, p);
}

QString TextViewAccessible::text(QAccessible::Text type) const { return QAccessibleWidget::text(type); }

QString TextViewAccessible::text(int startOffset, int endOffset) const {
    return ToQString(View()->Offsets().Text(startOffset, endOffset));
}

int TextViewAccessible::characterCount() const { return static_cast<int>(View()->Offsets().Count()); }

void TextViewAccessible::UnitAt(int offset, QAccessible::TextBoundaryType boundaryType, int* start, int* end) const {
    const CharOffsets& offsets = View()->Offsets();
    const auto count = static_cast<int>(offsets.Count());
    offset = std::clamp(offset, 0, count);
    const ViewLayout& layout = View()->Layout();
    const DocumentText& document = layout.Document();
    const Position p = offsets.PositionOf(offset);
    const LineIndex line = document.LineOf(p);
    const auto lineStartOffset = [&](LineIndex l) {
        return l < document.LineCount() ? static_cast<int>(offsets.OffsetOf(document.LineStart(l))) : count;
    };
    switch (boundaryType) {
        case QAccessible::CharBoundary:
            *start = offset;
            *end = std::min(offset + 1, count);
            return;
        case QAccessible::WordBoundary: {
            const LineChar at = layout.ToLineChar(p);
            if (at.ch >= layout.Line(line).CharCount()) {
                // The line break is a unit of its own.
                *start = offset;
                *end = std::min(offset + 1, count);
                return;
            }
            const auto [first, last] = layout.WordAt(at);
            *start = static_cast<int>(offsets.OffsetOf(layout.ToPosition({line, first})));
            *end = static_cast<int>(offsets.OffsetOf(layout.ToPosition({line, last})));
            return;
        }
        case QAccessible::SentenceBoundary:
        case QAccessible::ParagraphBoundary:
        case QAccessible::LineBoundary:
            // A line with its line break; a document has no units between words and lines.
            *start = lineStartOffset(line);
            *end = lineStartOffset(line + 1);
            return;
        case QAccessible::NoBoundary:
            *start = 0;
            *end = count;
            return;
    }
    *start = *end = offset;
}

QString TextViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const {
    UnitAt(offset, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString TextViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const {
    int start = 0;
    int end = 0;
    UnitAt(offset, boundaryType, &start, &end);
    if (start <= 0) {
        *startOffset = *endOffset = 0;
        return {};
    }
    UnitAt(start - 1, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString TextViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                            int* endOffset) const {
    const int count = characterCount();
    int start = 0;
    int end = 0;
    UnitAt(offset, boundaryType, &start, &end);
    if (end >= count) {
        *startOffset = *endOffset = count;
        return {};
    }
    UnitAt(end, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QRect TextViewAccessible::characterRect(int offset) const {
    TextView* view = View();
    const Position p = view->Offsets().PositionOf(offset);
    const auto corner = view->PointOfPosition(p);
    if (!corner) return {};
    const ViewLayout& layout = view->Layout();
    const LineChar at = layout.ToLineChar(p);
    const LineLayout& line = layout.Line(at.line);
    const double advance =
        at.ch < line.CharCount() ? line.WalkFrom(at.ch).Current().advance : layout.GetAdvances().HalfWidth();
    const QSize size(std::max(1, static_cast<int>(std::lround(advance))), view->LineHeight());
    return QRect(view->viewport()->mapToGlobal(*corner), size);
}

int TextViewAccessible::offsetAtPoint(const QPoint& point) const {
    TextView* view = View();
    const QPoint local = view->viewport()->mapFromGlobal(point);
    if (!view->viewport()->rect().contains(local)) return -1;
    return static_cast<int>(view->Offsets().OffsetOf(view->PositionAtPoint(local)));
}

void TextViewAccessible::scrollToSubstring(int startIndex, int endIndex) {
    const CharOffsets& offsets = View()->Offsets();
    View()->RevealPosition(offsets.PositionOf(endIndex));
    View()->RevealPosition(offsets.PositionOf(startIndex));
}

QString TextViewAccessible::attributes(int /*offset*/, int* startOffset, int* endOffset) const {
    // One font and one colour for the whole text.
    *startOffset = 0;
    *endOffset = characterCount();
    return QStringLiteral("font-family:%1;font-size:%2pt;")
        .arg(QFontInfo(View()->TextFont()).family())
        .arg(View()->Config().Font().points);
}

}  // namespace velmora::qt
