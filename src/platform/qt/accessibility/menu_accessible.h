#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QPointer>

class QAction;
class QMenu;

namespace velmora::qt {

// What screen readers are told of the window's own menus. Qt tells every item of a menu as a
// plain menu item, with a checked state at most; an item of a radio group that has a checked
// item is told here as a radio item (QAccessible::RadioButton), a toggle of its own as a check
// item (QAccessible::CheckBox), the others as Qt tells them. Qt's menus count a
// child only of the menu-item role, so the menus that hold such items are told here too.

// Marks a menu built from the window's menu items, whose items are told so.
void TellMenuItemsToScreenReaders(QMenu& menu);

// A menu marked by TellMenuItemsToScreenReaders.
class MenuAccessible final : public QAccessibleWidget {
  public:
    explicit MenuAccessible(QMenu* menu);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;

  private:
    QMenu* Menu() const;
};

// An item (not a submenu) of a marked menu.
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    MenuItemAccessible(QMenu* menu, QAction* action);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

}  // namespace velmora::qt
