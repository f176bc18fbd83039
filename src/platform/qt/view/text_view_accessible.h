#pragma once

#include <QAccessibleWidget>

#include "viewer/layout/char_offsets.h"

namespace velmora::qt {

class TextView;

// A character offset as QAccessibleTextInterface speaks it, and back: texts are below 2 GiB,
// so every offset fits an int.
inline int QtOffset(CharOffset offset) { return static_cast<int>(offset.get()); }
inline CharOffset FromQtOffset(int offset) { return CharOffset(offset); }

// Makes Qt's accessibility ask TextViewAccessible for every TextView. Safe to call more than once.
void InstallTextViewAccessibility();

// What a screen reader sees of a TextView: a read-only multi-line text with its caret and
// selection. Offsets are characters (a CR LF line break is one "\n"); the text is decoded only
// for the ranges asked for.
class TextViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TextViewAccessible(TextView* view);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(QAccessible::Text type) const override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    TextView* View() const;
    struct Unit {
        CharOffset start;
        CharOffset end;
    };
    // The character, word, line... that holds `offset`, as [start, end).
    Unit UnitAt(CharOffset offset, QAccessible::TextBoundaryType boundaryType) const;
    // The text of the unit, its bounds written to Qt's out-parameters.
    QString TextOfUnit(Unit unit, int* startOffset, int* endOffset) const;
};

}  // namespace velmora::qt
