// Keyboard and mouse: the caret moves and the selection grows; nothing edits the text.
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>

#include "platform/qt/view/text_view.h"

namespace velmora::qt {

// Sets the caret, keeping the anchor when `extend` is set and dropping the selection otherwise.
// goalX_ is left alone, so callers that move sideways reset it themselves.
void TextView::MoveCaret(Position target, bool extend, bool atRowEnd) {
    // One position can be drawn at the end of a wrapped row or at the start of the next; the side
    // is stored before SetSelection, so whatever that call sets off finds it already right.
    caretAtRowEnd_ = atRowEnd;
    settingSelection_ = true;
    viewer_.SetSelection(extend ? viewer_.Anchor() : target, target);
    settingSelection_ = false;
}

Position TextView::NextCharPosition(Position p) const {
    const LineChar at = layout_.ToLineChar(p);
    if (at.ch < layout_.Line(at.line).CharCount()) return layout_.ToPosition({at.line, at.ch + 1});
    // At the line's end one step passes the whole line break, even one of two characters such as
    // CR LF.
    if (at.line + 1 < layout_.Document().LineCount())
        return layout_.Document().LineStart(at.line + 1);
    return layout_.Document().End();
}

Position TextView::PreviousCharPosition(Position p) const {
    const LineChar at = layout_.ToLineChar(p);
    const Position start = layout_.ToPosition(at);
    // A caret inside a character (put there by the logic) first goes to its start.
    if (start < p && p <= layout_.Document().LineEnd(at.line)) return start;
    if (at.ch > CharIndex(0)) return layout_.ToPosition({at.line, at.ch - 1});
    // From a line's start one step back passes the whole break and lands before it, at the end of
    // the previous line.
    if (at.line > LineIndex(0)) return layout_.Document().LineEnd(at.line - 1);
    return Position(0);
}

void TextView::MoveCaretByRows(std::int64_t rows, bool extend) {
    const RowPoint caret = layout_.ToRowPoint(layout_.ToLineChar(viewer_.Caret()), caretAtRowEnd_);
    // The goal x is kept over successive vertical moves: a caret that starts at x 300 and crosses
    // a row only 80 wide comes back to 300 on the next long row.
    const double x = goalX_.value_or(caret.x);
    bool atRowEnd = false;
    const LineChar target = layout_.FromRowPoint({layout_.Advance(caret.row, rows), x}, &atRowEnd);
    MoveCaret(layout_.ToPosition(target), extend, atRowEnd);
    goalX_ = x;
}

void TextView::keyPressEvent(QKeyEvent* event) {
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const Position caret = viewer_.Caret();
    const Position anchor = viewer_.Anchor();
    switch (event->key()) {
        case Qt::Key_Left:
            goalX_.reset();
            // Without Shift, a selection collapses to its start.
            MoveCaret(
                !extend && anchor != caret ? std::min(anchor, caret) : PreviousCharPosition(caret),
                extend);
            break;
        case Qt::Key_Right:
            goalX_.reset();
            MoveCaret(
                !extend && anchor != caret ? std::max(anchor, caret) : NextCharPosition(caret),
                extend);
            break;
        case Qt::Key_Up:
            MoveCaretByRows(-1, extend);
            break;
        case Qt::Key_Down:
            MoveCaretByRows(1, extend);
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            const std::int64_t rows = (event->key() == Qt::Key_PageUp ? -1 : 1) * VisibleRows();
            // The view and the caret move by the same number of rows, so the caret keeps its
            // height in the view where the text is long enough.
            SetTop(layout_.Advance(top_, rows));
            MoveCaretByRows(rows, extend);
            break;
        }
        case Qt::Key_Home:
        case Qt::Key_End: {
            goalX_.reset();
            const bool home = event->key() == Qt::Key_Home;
            if (control) {
                MoveCaret(home ? Position(0) : layout_.Document().End(), extend);
                break;
            }
            const RowPoint at = layout_.ToRowPoint(layout_.ToLineChar(caret), caretAtRowEnd_);
            const LineLayout& line = layout_.Line(at.row.line);
            const CharIndex ch = home ? line.RowBegin(at.row.row) : line.RowEnd(at.row.row);
            // On a line wrapped into 3 rows, End on row 0 or 1 sets the flag, because that row's
            // end is also the next row's start; row 2 has no row after it.
            const bool atRowEnd = !home && at.row.row.get() + 1 < line.RowCount();
            MoveCaret(layout_.ToPosition({at.row.line, ch}), extend, atRowEnd);
            break;
        }
        default:
            // Everything else, editing keys among them, is not the view's: shortcuts and the
            // window get it.
            event->ignore();
            // Returning here skips the accept() below, which would keep the key from the window.
            return;
    }
    event->accept();
}

void TextView::mousePressEvent(QMouseEvent* event) {
    // The right button leaves the selection alone: the context menu acts on it.
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    // The third press arrives as an ordinary one; it counts as a triple click if it comes soon
    // enough after the double click and close enough to it.
    if (sinceDoubleClick_.isValid() &&
        sinceDoubleClick_.elapsed() < QApplication::doubleClickInterval() &&
        (point - doubleClickPoint_).manhattanLength() <= QApplication::startDragDistance()) {
        // A triple click: the whole line, without its line break.
        sinceDoubleClick_.invalidate();
        const LineIndex line = layout_.ToLineChar(HitTest(point, nullptr)).line;
        SelectRange(layout_.Document().LineStart(line), layout_.Document().LineEnd(line));
        return;
    }
    bool atRowEnd = false;
    const Position target = HitTest(point, &atRowEnd);
    goalX_.reset();
    // From here mouse moves extend the selection from the anchor set by this press, or with Shift
    // from the old one.
    MoveCaret(target, event->modifiers() & Qt::ShiftModifier, atRowEnd);
    selecting_ = true;
    dragPoint_ = event->position().toPoint();
}

void TextView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
    dragPoint_ = event->position().toPoint();
    bool atRowEnd = false;
    const Position target = HitTest(dragPoint_, &atRowEnd);
    // The flag is compared too: between the end of one row and the start of the next the position
    // is the same but the caret is drawn elsewhere.
    if (target != viewer_.Caret() || atRowEnd != caretAtRowEnd_) MoveCaret(target, true, atRowEnd);
    // Outside the view the selection goes on growing while the mouse rests.
    if (viewport()->rect().contains(dragPoint_))
        dragScrollTimer_.stop();
    else if (!dragScrollTimer_.isActive())
        dragScrollTimer_.start(50, this);
}

void TextView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != dragScrollTimer_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    // SelectRange ends a drag without stopping the timer, so a tick that finds no drag stops it.
    if (!selecting_) {
        dragScrollTimer_.stop();
        return;
    }
    // The caret goes to the row under the pointer beyond the view's edge, and revealing it
    // scrolls the view that far.
    bool atRowEnd = false;
    MoveCaret(HitTest(dragPoint_, &atRowEnd), true, atRowEnd);
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    doubleClickPoint_ = event->position().toPoint();
    sinceDoubleClick_.start();
    const LineChar at = layout_.CharUnder(RowPointAt(doubleClickPoint_));
    const auto [first, end] = layout_.WordAt(at);
    SelectRange(layout_.ToPosition({at.line, first}), layout_.ToPosition({at.line, end}));
}

void TextView::SelectRange(Position anchor, Position caret) {
    goalX_.reset();
    caretAtRowEnd_ = false;
    settingSelection_ = true;
    viewer_.SetSelection(anchor, caret);
    settingSelection_ = false;
    // No drag follows a word or line selection: mouse moves with the button still held leave it as
    // it is.
    selecting_ = false;
}

void TextView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        selecting_ = false;
        dragScrollTimer_.stop();
    }
    const QPoint globalPos = event->globalPosition().toPoint();
    const bool rightButton = event->button() == Qt::RightButton;
    // The handler may replace the text or do anything else the window allows; the view is
    // only used afterwards if it still exists.
    QPointer<TextView> self(this);
    if (viewer_.OnMouseUp) {
        // A copy, since the handler may assign OnMouseUp anew and would otherwise destroy the
        // function that is running.
        const std::function<void()> handler = viewer_.OnMouseUp;
        invoke_(handler);
    }
    if (self && rightButton) emit contextMenuRequestedAt(globalPos);
}

void TextView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const bool sideways = delta.x() != 0 || (event->modifiers() & Qt::ShiftModifier);
    // Whole notches of 120 units; high-resolution wheels add up until they make one.
    wheelRemainder_ += sideways ? (delta.x() != 0 ? delta.x() : delta.y()) : delta.y();
    // Steps of 50, 50 and 50 give nothing twice, then one notch with 30 left over; negative steps
    // work alike, since the division rounds towards zero and the remainder keeps its sign.
    const int notches = wheelRemainder_ / 120;
    wheelRemainder_ %= 120;
    if (notches != 0) {
        if (sideways)
            SetLeft(left_ - notches * 3 * horizontalScrollBar()->singleStep());
        else
            SetTop(layout_.Advance(
                top_, -static_cast<std::int64_t>(notches) * QApplication::wheelScrollLines()));
    }
    event->accept();
}

void TextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // paintEvent draws the caret only with the focus, so a change of focus needs a repaint.
    viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// The menu is requested in mouseReleaseEvent; accepting here keeps this event from going on to the
// parent widget.
void TextView::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

}  // namespace velmora::qt
