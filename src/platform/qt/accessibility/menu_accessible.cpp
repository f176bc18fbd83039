#include "platform/qt/accessibility/menu_accessible.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QWindow>

namespace velmora::qt {
namespace {

constexpr char kToldProperty[] = "velmoraToldMenu";

bool IsTold(const QObject* object) { return object && object->property(kToldProperty).toBool(); }

QMenu* ToldMenuOf(QObject* object) {
    auto* menu = qobject_cast<QMenu*>(object);
    return IsTold(menu) ? menu : nullptr;
}

QAccessibleInterface* MenuAccessibleFactory(const QString& /*className*/, QObject* object) {
    if (QMenu* menu = ToldMenuOf(object)) return new MenuAccessible(menu);
    // A submenu's own action belongs to the menu bar or menu that shows it; Qt tells it.
    if (auto* action = qobject_cast<QAction*>(object); action && !action->menu())
        if (QMenu* menu = ToldMenuOf(action->parent())) return new MenuItemAccessible(menu, action);
    return nullptr;
}

// A caption as read out: the "&" of the access key dropped, "&&" read as "&".
QString WithoutAccessKeyMark(const QString& caption) {
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        text += caption[i];
    }
    return text;
}

}  // namespace

void TellMenuItemsToScreenReaders(QMenu& menu) {
    static const bool installed = [] {
        QAccessible::installFactory(MenuAccessibleFactory);
        return true;
    }();
    (void)installed;
    menu.setProperty(kToldProperty, true);
}

MenuAccessible::MenuAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

QMenu* MenuAccessible::Menu() const { return static_cast<QMenu*>(widget()); }

int MenuAccessible::childCount() const { return static_cast<int>(Menu()->actions().size()); }

QAccessibleInterface* MenuAccessible::child(int index) const {
    const QList<QAction*> actions = Menu()->actions();
    if (index < 0 || index >= actions.size()) return nullptr;
    QAction* action = actions[index];
    if (QAccessibleInterface* told = QAccessible::queryAccessibleInterface(action)) return told;
    // A submenu's action: the interface that Qt keeps for it.
    QAccessibleInterface* item = new MenuItemAccessible(Menu(), action);
    QAccessible::registerAccessibleInterface(item);
    return item;
}

int MenuAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child ? static_cast<int>(
                       Menu()->actions().indexOf(qobject_cast<QAction*>(child->object())))
                 : -1;
}

QAccessibleInterface* MenuAccessible::childAt(int x, int y) const {
    QAction* action = Menu()->actionAt(Menu()->mapFromGlobal(QPoint(x, y)));
    if (!action || action->isSeparator()) return nullptr;
    return child(static_cast<int>(Menu()->actions().indexOf(action)));
}

QAccessibleInterface* MenuAccessible::parent() const {
    // A drop-down of the menu bar belongs to the bar's item that opens it.
    QAction* opener = Menu()->menuAction();
    for (QObject* shower : opener->associatedObjects()) {
        auto* bar = qobject_cast<QMenuBar*>(shower);
        if (!bar) continue;
        QAccessibleInterface* barInterface = QAccessible::queryAccessibleInterface(bar);
        const qsizetype index = bar->actions().indexOf(opener);
        if (barInterface && index >= 0) return barInterface->child(static_cast<int>(index));
    }
    return QAccessibleWidget::parent();
}

QString MenuAccessible::text(QAccessible::Text t) const {
    const QString text = QAccessibleWidget::text(t);
    if (text.isEmpty() && t == QAccessible::Name) return Menu()->windowTitle();
    return text;
}

MenuItemAccessible::MenuItemAccessible(QMenu* menu, QAction* action)
    : menu_(menu), action_(action) {}

bool MenuItemAccessible::isValid() const { return menu_ && action_; }

QObject* MenuItemAccessible::object() const { return action_; }

QWindow* MenuItemAccessible::window() const {
    const QWidget* top = menu_ ? menu_->window() : nullptr;
    return top ? top->windowHandle() : nullptr;
}

QAccessibleInterface* MenuItemAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(menu_);
}

QString MenuItemAccessible::text(QAccessible::Text t) const {
    // The text after a tab is the shortcut column.
    const QString caption = action_->text();
    const qsizetype tab = caption.indexOf(QLatin1Char('\t'));
    switch (t) {
        case QAccessible::Name:
            return WithoutAccessKeyMark(caption.left(tab));
        case QAccessible::Accelerator:
            return tab < 0 ? QString() : caption.mid(tab + 1);
        default:
            return {};
    }
}

QRect MenuItemAccessible::rect() const {
    const QRect inMenu = menu_->actionGeometry(action_);
    return inMenu.translated(menu_->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role MenuItemAccessible::role() const {
    if (action_->isSeparator()) return QAccessible::Separator;
    // Only the items of a radio group stand in an action group (menu_bindings.cpp). A group
    // of which no item ever carries the mark (the repairs of the Edit menu) holds commands.
    const QActionGroup* group = action_->actionGroup();
    if (group && group->checkedAction()) return QAccessible::RadioButton;
    // A toggle outside the radio groups (the search options, the wrap item) is a check item,
    // so that its state is read out both ways, not only when it is on.
    if (!group && action_->isCheckable()) return QAccessible::CheckBox;
    return QAccessible::MenuItem;
}

QAccessible::State MenuItemAccessible::state() const {
    QAccessible::State state;
    if (!menu_->isVisible() || !action_->isVisible()) state.invisible = true;
    if (menu_->activeAction() == action_) state.focused = true;
    if (menu_->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, menu_))
        state.hotTracked = true;
    if (action_->isSeparator() || !action_->isEnabled()) state.disabled = true;
    state.checkable = action_->isCheckable();
    state.checked = action_->isChecked();
    return state;
}

void* MenuItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

QStringList MenuItemAccessible::actionNames() const {
    if (action_->isSeparator()) return {};
    return {action_->menu() ? showMenuAction() : pressAction()};
}

void MenuItemAccessible::doAction(const QString& actionName) {
    if (!action_->isEnabled()) return;
    if (actionName == pressAction()) {
        action_->trigger();
    } else if (actionName == showMenuAction()) {
        menu_->setActiveAction(action_);
    }
}

}  // namespace velmora::qt
