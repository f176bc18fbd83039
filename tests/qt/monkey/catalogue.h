#pragma once

#include <string>
#include <vector>

class QMainWindow;

namespace velmora::monkey {

// What the window offers to be used, found on the window itself rather than listed here, so
// that a command, a list or a button added to it is used as soon as it is there.
struct Catalogue {
    std::vector<std::string> menuItems;  // menu items that can be chosen (main and context menu)
    std::vector<std::string> shortcuts;  // the keys the menus show beside their items
    std::vector<std::string> widgets;    // named widgets, for clicks, drags and the wheel
    std::vector<std::string> bars;       // splitter bars (the widgets with a splitter cursor)
    std::vector<std::string> lists;      // entry lists
    std::vector<std::string> buttons;    // "owner:index": a button among those of a named owner
    std::vector<std::string> fileNames;  // the test folder's files, for clicks by name
};

// Names are the objects' names; the window's menu bar stands as "MenuBar", the whole window
// as "Window".
Catalogue Discover(const QMainWindow& window, std::vector<std::string> fileNames);

// The menu items, lists... one per line, for the run's report.
std::string Describe(const Catalogue& catalogue);

}  // namespace velmora::monkey
