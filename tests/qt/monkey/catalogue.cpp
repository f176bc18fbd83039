/*
 * Walks the live window's actions, widgets and buttons and collects the names by which random
 * steps can address them. Discover makes three passes, one for each kind, and filters out what has
 * no name, is internal to Qt or belongs to another top-level window. The names keep the order in
 * which findChildren yields them, and Describe prints the result as text.
 */
#include "qt/monkey/catalogue.h"

#include <QAbstractButton>
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <algorithm>

#include "platform/qt/lists/entry_list_view.h"

namespace velmora::monkey {
namespace {

// Drops empty names and repeats and keeps the order of first sight, which matters because the
// generator picks by index.
void AddOnce(std::vector<std::string>& names, const QString& name) {
    const std::string text = name.toStdString();
    if (!text.empty() && std::find(names.begin(), names.end(), text) == names.end())
        names.push_back(text);
}

// The nearest ancestor (or the widget itself) that has a name.
QWidget* NamedOwner(QWidget* widget) {
    while (widget && widget->objectName().isEmpty()) widget = widget->parentWidget();
    // Null when neither the widget nor an ancestor has a name; Discover skips such buttons.
    return widget;
}

std::string Join(const std::vector<std::string>& names) {
    std::string line;
    for (const std::string& name : names) line += (line.empty() ? "" : " ") + name;
    return line;
}

}  // namespace

Catalogue Discover(const QMainWindow& window, std::vector<std::string> fileNames) {
    Catalogue catalogue;
    for (const QAction* action : window.findChildren<QAction*>()) {
        // A menu's own entry opens the menu; choosing one of its items opens it anyway.
        if (action->isSeparator() || action->menu() || action->objectName().isEmpty()) continue;
        // findChildren also yields actions owned by other objects in the window; only those owned
        // by a menu count as its items.
        if (!qobject_cast<QMenu*>(action->parent())) continue;
        AddOnce(catalogue.menuItems, action->objectName());
        // The menus show an item's keys after a tab.
        if (const qsizetype tab = action->text().indexOf(QLatin1Char('\t')); tab >= 0)
            AddOnce(catalogue.shortcuts, action->text().mid(tab + 1));
    }
    // These two stand for things addressed by fixed names, and they keep the list from ever being
    // empty.
    catalogue.widgets = {"Window", "MenuBar"};
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty() ||
            widget->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<QMenu*>(widget) ||
            widget->window() != &window)
            continue;
        AddOnce(catalogue.widgets, widget->objectName());
        // A widget without a cursor of its own reports its parent's, so a child of a splitter bar
        // counts as a bar too.
        const Qt::CursorShape shape = widget->cursor().shape();
        if (shape == Qt::SplitHCursor || shape == Qt::SplitVCursor)
            AddOnce(catalogue.bars, widget->objectName());
        if (qobject_cast<qt::EntryListView*>(widget))
            AddOnce(catalogue.lists, widget->objectName());
    }
    // Counts the buttons seen so far for each owner. An owner P with two unnamed buttons yields
    // "P:0" and "P:1", while a named button is its own owner and yields index 0. The index holds
    // only for the same findChildren order.
    std::vector<std::pair<QWidget*, int>> owners;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        QWidget* owner = NamedOwner(button);
        if (!owner || owner->window() != &window ||
            owner->objectName().startsWith(QLatin1String("qt_")))
            continue;
        auto known = std::find_if(owners.begin(), owners.end(),
                                  [owner](const auto& entry) { return entry.first == owner; });
        // The insertion may move the vector's storage, so the iterator is taken anew from its
        // result.
        if (known == owners.end()) known = owners.insert(owners.end(), {owner, 0});
        catalogue.buttons.push_back(owner->objectName().toStdString() + ":" +
                                    std::to_string(known->second++));
    }
    catalogue.fileNames = std::move(fileNames);
    return catalogue;
}

std::string Describe(const Catalogue& catalogue) {
    return "menu items: " + Join(catalogue.menuItems) +
           "\nshortcuts: " + Join(catalogue.shortcuts) + "\nwidgets: " + Join(catalogue.widgets) +
           "\nbars: " + Join(catalogue.bars) + "\nlists: " + Join(catalogue.lists) +
           "\nbuttons: " + Join(catalogue.buttons) + "\n";
}

}  // namespace velmora::monkey
