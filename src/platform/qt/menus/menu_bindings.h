#pragma once

#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QWidget>

#include "platform/menu_item.h"
#include "platform/qt/application/handler_guard.h"

namespace velmora::qt {

// The text shown at the right of a caption for a shortcut value: "Ctrl+" and the letter.
QString ShortCutText(int shortCut);
// The key sequence of a shortcut value (the Ctrl flag and a letter's key code).
QKeySequence ShortCutKeys(int shortCut);

// Fills a menu bar with the items under `root` (the main menu). Choosing an item runs its
// Click; a menu that has items runs its own Click each time it is about to open. The
// shortcuts are the window's, not the menu actions': pressing one chooses the item as
// MenuItem::ChooseByShortCut says, also while the item is disabled (then only the menus
// above it run) and whatever control has the focus, which never sees the keystroke.
void BuildMainMenu(QMenuBar& bar, QWidget& window, platform::MenuItem& root,
                   const HandlerGuard& guard);

// A context menu with the items under `root`.
QMenu* BuildPopupMenu(QWidget& owner, platform::MenuItem& root, const HandlerGuard& guard);

}  // namespace velmora::qt
