#include "platform/qt/menus/menu_bindings.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/qt/accessibility/menu_accessible.h"

namespace velmora::qt {
namespace {

// The modifier flag of a shortcut value besides Ctrl and Shift, as the framework codes it.
constexpr int scAlt = 0x8000;

int KeyCode(int shortCut) { return shortCut & 0xFF; }
bool IsFunctionKey(int key) { return key >= platform::vkF1 && key <= platform::vkF12; }

// Draws a radio dot or a tick only for an item that has the mark, as the framework's menus
// do; an item of a group without the mark shows nothing, although it is checkable.
class MenuMarkStyle final : public QProxyStyle {
  public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuItem && item && item->checkType != QStyleOptionMenuItem::NotCheckable &&
            !item->checked) {
            QStyleOptionMenuItem unmarked(*item);
            unmarked.checkType = QStyleOptionMenuItem::NotCheckable;
            QProxyStyle::drawControl(element, &unmarked, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

QStyle* MenuStyle() {
    static QPointer<MenuMarkStyle> style;
    if (!style) {
        style = new MenuMarkStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

// Shows a menu item's state on its action. The core item is the truth: Qt's own toggling of
// a checkable action on a click is overwritten right after the item's handler ran.
class MenuActionBinding final : public QObject, public platform::MenuItemPeer {
  public:
    MenuActionBinding(platform::MenuItem& item, QAction& action)
        : QObject(&action), item_(item), action_(action) {
        StateChanged();
        item_.SetPeer(this);
    }
    ~MenuActionBinding() override { item_.SetPeer(nullptr); }

    // The menu that shows the action, and the actions of that menu in design order.
    void Place(QWidget& menu, std::shared_ptr<const std::vector<QAction*>> siblings) {
        menu_ = &menu;
        siblings_ = std::move(siblings);
        StateChanged();
    }

    void StateChanged() override {
        if (!action_.isSeparator()) {
            // Spaces that pad a caption ("コピー(&C)     ") move nothing in a menu whose
            // shortcuts stand in a column of their own; a screen reader would read them.
            QString text = QString::fromUtf8(item_.Caption());
            while (text.endsWith(QLatin1Char(' '))) text.chop(1);
            // Text after a tab stands in the shortcut column of the menu.
            if (item_.ShortCut() != 0) text += QLatin1Char('\t') + ShortCutText(item_.ShortCut());
            action_.setText(text);
            // An item of a group (a radio item, or a toggle such as the wrap item) is
            // checkable whether or not it has the mark, so that a screen reader tells it as
            // a checkable item; MenuMarkStyle draws no mark where none is set.
            action_.setCheckable(item_.RadioItem() || item_.GroupIndex() != 0 || item_.Checked());
            action_.setChecked(item_.Checked());
        }
        action_.setEnabled(item_.Enabled());
        action_.setVisible(item_.Visible());
        const QString tip = QString::fromUtf8(item_.StatusTip());
        action_.setStatusTip(tip);
        // The window has no status bar: the menu shows the tip as the item's tool tip.
        action_.setToolTip(tip);
        if (menu_ && !tip.isEmpty()) {
            if (auto* menu = qobject_cast<QMenu*>(menu_)) menu->setToolTipsVisible(true);
        }
        if (menu_) KeepPlace();
    }

  private:
    // Qt puts hidden actions on the accessibility tree too: an invisible item is taken out
    // of its menu, and goes back at its place when it is shown.
    void KeepPlace() {
        const bool placed = menu_->actions().contains(&action_);
        if (placed == item_.Visible()) return;
        if (placed) {
            menu_->removeAction(&action_);
            return;
        }
        const QList<QAction*> shown = menu_->actions();
        auto next = std::find(siblings_->begin(), siblings_->end(), &action_);
        while (next != siblings_->end() && (*next == &action_ || !shown.contains(*next))) ++next;
        menu_->insertAction(next == siblings_->end() ? nullptr : *next, &action_);
    }

    platform::MenuItem& item_;
    QAction& action_;
    QWidget* menu_ = nullptr;
    std::shared_ptr<const std::vector<QAction*>> siblings_;
};

// Main-menu shortcuts win over the focused control: Qt would first offer the keystroke to
// the focus widget (an edit field takes Ctrl+C and Ctrl+A), so the offer is declined here for
// the menu's own keys inside the window.
class ShortcutPrecedence final : public QObject {
  public:
    ShortcutPrecedence(QWidget& window, QList<QKeySequence> keys)
        : QObject(&window), window_(window), keys_(std::move(keys)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride || !receiver->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(receiver);
        if (widget != &window_ && !window_.isAncestorOf(widget)) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!keys_.contains(QKeySequence(key->keyCombination()))) return false;
        key->ignore();
        return true;
    }

  private:
    QWidget& window_;
    QList<QKeySequence> keys_;
};

using RadioGroups = std::map<std::pair<const platform::MenuItem*, int>, QActionGroup*>;

void AddItems(QWidget& menu, platform::MenuItem& parent, const HandlerGuard& guard,
              RadioGroups& groups) {
    auto actions = std::make_shared<std::vector<QAction*>>();
    std::vector<MenuActionBinding*> bindings;
    for (const auto& child : parent.Items()) {
        platform::MenuItem& item = *child;
        QAction* action = nullptr;
        if (item.IsSeparator()) {
            action = new QAction(&menu);
            action->setSeparator(true);
        } else if (!item.Items().empty()) {
            auto* submenu = new QMenu(&menu);
            submenu->setStyle(MenuStyle());
            TellMenuItemsToScreenReaders(*submenu);
            action = submenu->menuAction();
            // The item's handler runs before the drop-down is drawn, so the states it sets
            // are the ones the user sees.
            QObject::connect(submenu, &QMenu::aboutToShow, submenu,
                             [item = &item, guard] { guard([&] { item->Click(); }); });
            AddItems(*submenu, item, guard, groups);
        } else {
            action = new QAction(&menu);
        }
        action->setObjectName(QString::fromStdString(item.Name()));
        if (action->menu()) action->menu()->setObjectName(action->objectName());
        auto* binding = new MenuActionBinding(item, *action);
        if (!item.IsSeparator() && item.Items().empty()) {
            QObject::connect(action, &QAction::triggered, binding, [item = &item, guard, binding] {
                guard([&] { item->Click(); });
                binding->StateChanged();
            });
        }
        if (item.RadioItem() && item.GroupIndex() != 0) {
            QActionGroup*& group = groups[{&parent, item.GroupIndex()}];
            if (!group) {
                // A group only to draw a radio dot for the checked item; the exclusion rule
                // itself is the core item's.
                group = new QActionGroup(&menu);
                group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            }
            group->addAction(action);
        }
        menu.addAction(action);
        actions->push_back(action);
        bindings.push_back(binding);
    }
    for (MenuActionBinding* binding : bindings) binding->Place(menu, actions);
}

void CollectShortCuts(platform::MenuItem& parent, std::vector<platform::MenuItem*>& out) {
    for (const auto& child : parent.Items()) {
        if (child->ShortCut() != 0) out.push_back(child.get());
        CollectShortCuts(*child, out);
    }
}

}  // namespace

QString ShortCutText(int shortCut) {
    QString text;
    if (shortCut & platform::scShift) text += QLatin1String("Shift+");
    if (shortCut & platform::scCtrl) text += QLatin1String("Ctrl+");
    if (shortCut & scAlt) text += QLatin1String("Alt+");
    const int key = KeyCode(shortCut);
    if (IsFunctionKey(key))
        return text + QLatin1Char('F') + QString::number(key - platform::vkF1 + 1);
    return text + QChar(key);
}

QKeySequence ShortCutKeys(int shortCut) {
    Qt::KeyboardModifiers modifiers;
    if (shortCut & platform::scShift) modifiers |= Qt::ShiftModifier;
    if (shortCut & platform::scCtrl) modifiers |= Qt::ControlModifier;
    if (shortCut & scAlt) modifiers |= Qt::AltModifier;
    const int key = KeyCode(shortCut);
    const int qtKey = IsFunctionKey(key) ? Qt::Key_F1 + (key - platform::vkF1) : key;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(qtKey)));
}

void BuildMainMenu(QMenuBar& bar, QWidget& window, platform::MenuItem& root,
                   const HandlerGuard& guard) {
    RadioGroups groups;
    AddItems(bar, root, guard, groups);

    std::vector<platform::MenuItem*> items;
    CollectShortCuts(root, items);
    QList<QKeySequence> keys;
    for (platform::MenuItem* item : items) {
        const QKeySequence sequence = ShortCutKeys(item->ShortCut());
        keys.append(sequence);
        auto* shortcut = new QShortcut(sequence, &window);
        shortcut->setContext(Qt::WindowShortcut);
        const auto choose = [item, guard] { guard([item] { item->ChooseByShortCut(); }); };
        QObject::connect(shortcut, &QShortcut::activated, shortcut, choose);
        QObject::connect(shortcut, &QShortcut::activatedAmbiguously, shortcut, choose);
    }
    new ShortcutPrecedence(window, keys);
}

QMenu* BuildPopupMenu(QWidget& owner, platform::MenuItem& root, const HandlerGuard& guard) {
    auto* menu = new QMenu(&owner);
    menu->setStyle(MenuStyle());
    TellMenuItemsToScreenReaders(*menu);
    RadioGroups groups;
    AddItems(*menu, root, guard, groups);
    return menu;
}

}  // namespace velmora::qt
