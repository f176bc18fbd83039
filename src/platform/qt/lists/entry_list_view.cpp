#include "platform/qt/lists/entry_list_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace velmora::qt {
namespace {

constexpr int kTextIndent = 2;
constexpr int kLevelIndent = 8;
constexpr int kIconSize = 16;
constexpr int kRowHeight = 16;
constexpr int kNoteFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

}  // namespace

EntryRowDelegate::EntryRowDelegate(int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}

QSize EntryRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), rowHeight_);
}

void EntryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool selected = opt.state & QStyle::State_Selected;
    const QRect row = opt.rect;

    painter->save();
    painter->setClipRect(row);
    painter->fillRect(row, opt.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    int x = row.left() + kTextIndent + index.data(kLevelRole).toInt() * kLevelIndent;
    if (!opt.icon.isNull()) {
        opt.icon.paint(painter, QRect(x, row.top(), kIconSize, kIconSize));
        x += kIconSize + kTextIndent;
    }
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRect(x, row.top(), std::max(row.right() + 1 - x, 0), row.height()),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, opt.text);
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = row;
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = opt.palette.color(selected ? QPalette::Highlight : QPalette::Base);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style) style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

EntryListView::EntryListView(QWidget* parent) : QListView(parent) {
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);
    setItemDelegate(new EntryRowDelegate(kRowHeight, this));
    // Button face behind the entries, and the selection in the same colours whether or not
    // the list has the focus, as a classic list box shows it.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Button));
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
}

void EntryListView::ShowItemIndex(int row) {
    if (!selectionModel()) return;
    reporting_ = false;
    const QModelIndex index = model() && row >= 0 ? model()->index(row, 0) : QModelIndex();
    if (index.isValid()) {
        setCurrentIndex(index);
        scrollTo(index);
    } else {
        clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    reporting_ = true;
}

void EntryListView::HoldScrollPosition() { heldScroll_ = verticalScrollBar()->value(); }

void EntryListView::ShowUpdatedEntries(int row) {
    if (!selectionModel()) return;
    reporting_ = false;
    const QModelIndex index = model() && row >= 0 ? model()->index(row, 0) : QModelIndex();
    if (index.isValid()) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    } else {
        clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    verticalScrollBar()->setValue(heldScroll_);
    reporting_ = true;
}

void EntryListView::SetNote(const QString& note) {
    if (note == note_) return;
    note_ = note;
    updateGeometries();
    viewport()->update();
}

QRect EntryListView::NoteRect() const {
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    const int top =
        rows > 0 ? visualRect(model()->index(rows - 1, 0, rootIndex())).bottom() + 1 : 0;
    const int width = std::max(viewport()->width() - 2 * kTextIndent, 1);
    // A note wider than the list goes on in further lines rather than being cut.
    const int height =
        fontMetrics().boundingRect(QRect(0, 0, width, 0), kNoteFlags, note_).height();
    const int lines = std::max((height + kRowHeight - 1) / kRowHeight, 1);
    return QRect(kTextIndent, top, width, lines * kRowHeight);
}

void EntryListView::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (note_.isEmpty()) return;
    const QRect note = NoteRect();
    if (note.top() >= viewport()->height()) return;
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(note, kNoteFlags, note_);
}

void EntryListView::updateGeometries() {
    QListView::updateGeometries();
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    if (note_.isEmpty() || rows == 0) return;
    // Room for the note's lines below the entries, so that it shows under the last of them.
    const int noteRows = NoteRect().height() / kRowHeight;
    QScrollBar* bar = verticalScrollBar();
    const int height = viewport()->height();
    if (verticalScrollMode() == QAbstractItemView::ScrollPerItem)
        bar->setRange(0, std::max(rows + noteRows - height / kRowHeight, 0));
    else
        bar->setRange(0, std::max((rows + noteRows) * kRowHeight - height, 0));
}

void EntryListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QListView::scrollTo(index, hint);
    // The way to the last entry (the End key) goes on to the note under it, as far as the
    // list's height allows with the entry still in view.
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    if (note_.isEmpty() || !index.isValid() || index.row() != rows - 1) return;
    const int lastEntryOnTop = verticalScrollMode() == QAbstractItemView::ScrollPerItem
                                   ? rows - 1
                                   : (rows - 1) * kRowHeight;
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(std::max(bar->value(), std::min(bar->maximum(), lastEntryOnTop)));
}

void EntryListView::reset() {
    QListView::reset();
    verticalScrollBar()->setValue(0);
}

void EntryListView::mousePressEvent(QMouseEvent* event) {
    // Only the left button selects; presses of the others and presses below the last entry
    // leave the selection alone.
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !at.isValid()) {
        event->accept();
        setFocus(Qt::MouseFocusReason);
        return;
    }
    reporting_ = false;
    QListView::mousePressEvent(event);
    reporting_ = true;
    // Reported also when the entry was already selected: a second click on a heading jumps
    // to it again.
    emit userSelected(at.row());
}

void EntryListView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid()) emit userDoubleClicked(at.row());
}

void EntryListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (currentIndex().isValid()) emit userEntered(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

QModelIndex EntryListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // Without a current entry (a list just refilled) Qt moves every key onto the first entry;
    // End goes to the last, as in a list box.
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    if (action == MoveEnd && rows > 0 && !currentIndex().isValid())
        return model()->index(rows - 1, 0, rootIndex());
    return QListView::moveCursor(action, modifiers);
}

void EntryListView::focusInEvent(QFocusEvent* event) {
    // Qt makes the first entry current when a list without one gets the focus; a classic list
    // box only shows its focus there and reports nothing.
    reporting_ = false;
    QListView::focusInEvent(event);
    reporting_ = true;
}

void EntryListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    if (reporting_ && current.isValid()) emit userSelected(current.row());
}

}  // namespace velmora::qt
