#pragma once

#include <QListView>
#include <QStyledItemDelegate>

namespace velmora::qt {

// Roles the list models offer besides the display text.
enum EntryRole : int {
    // Indentation steps of an entry (the folder list).
    kLevelRole = Qt::UserRole + 1,
};

// Paints an entry as a classic list box does: the row filled with the list's colour (the
// highlight when selected), an optional icon after the entry's indentation, the text in one
// line 2 pixels from the left at the row's top, cut at the right edge, and a dotted focus
// rectangle on the entry that has the keyboard focus.
class EntryRowDelegate final : public QStyledItemDelegate {
  public:
    EntryRowDelegate(int rowHeight, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    int rowHeight_;
};

// A list of uniform rows over a model, in the look of a classic list box. It reports what the
// user does to an entry; selections that the logic makes are shown without a report.
class EntryListView : public QListView {
    Q_OBJECT
  public:
    explicit EntryListView(QWidget* parent);

    // Shows the logic's selection (-1: none) without reporting it as the user's.
    void ShowItemIndex(int row);
    // Around a reset of the model for entries read again: the rows in sight stay in sight and
    // the selection is shown without a scroll to it.
    void HoldScrollPosition();
    void ShowUpdatedEntries(int row);

    // Grey text painted below the last entry, or at the top of an empty list, in as many lines
    // as the list's width needs; not a row of the model. The list scrolls far enough to show
    // it under its last entry.
    void SetNote(const QString& note);
    const QString& Note() const { return note_; }

    // An emptied list starts again at its top. The scroll bar keeps its old value until rows
    // come back, and would otherwise leave a refill scrolled to the end of its first batch.
    void reset() override;

  signals:
    // A press of the left button on an entry, or a keyboard move onto one.
    void userSelected(int row);
    void userDoubleClicked(int row);
    // Enter on the selected entry.
    void userEntered(int row);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  private:
    // Where the note stands in the viewport: its lines below the last entry.
    QRect NoteRect() const;

    bool reporting_ = true;
    int heldScroll_ = 0;
    QString note_;
};

}  // namespace velmora::qt
