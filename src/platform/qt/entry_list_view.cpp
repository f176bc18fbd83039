#include "platform/qt/entry_list_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace velmora::qt {
namespace {

constexpr int kTextIndent = 2;
constexpr int kLevelIndent = 8;
constexpr int kIconSize = 16;
constexpr int kRowHeight = 16;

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
