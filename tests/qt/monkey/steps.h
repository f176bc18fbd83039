#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::monkey {

// What a person does to the window, one action at a time.
enum class Verb {
    Key,          // a key with modifiers, to whatever has the focus: target "Ctrl+E", "PgDown"...
    Type,         // a word committed by the input method to whatever has the focus
    Click,        // numbers: button (0 left, 1 right, 2 middle), x and y in thousandths
    DoubleClick,  // numbers: x and y in thousandths
    Drag,         // left button: x and y in thousandths, then the move in pixels
    Wheel,        // numbers: x and y in thousandths, the wheel's turn in eighths of a degree
    Row,          // a click on an entry of a list: target the list; numbers: the entry, and 1
                  // for a double click; or the entry's text after "=" in `word`
    Menu,         // a menu item chosen with the mouse through its menus: target the item
    Button,       // a click on a button: target "owner:index" (index among its buttons)
    Search,       // the search box's text replaced by `word`, then a click on its button
    Resize,       // the window's new size: numbers width and height
    Close,        // the window's close box
    Wait,         // the window left alone for numbers[0] milliseconds
    Write,        // another program writes to a file of the folder: target the file relative to
                  // the folder's root; numbers: 0 to append, 1 to rewrite, and which bytes
};

// One step of a run. At the top of the loop it runs at once and is checked after; queued, it is
// delivered after `delayMs` milliseconds in whatever runs then: the idle loop, or the pump of a
// long operation.
struct Step {
    int delayMs = -1;  // -1: at the top
    Verb verb = Verb::Wait;
    std::string target;  // a widget's or a menu item's name, or a key sequence; "-" for none
    std::vector<int> numbers;
    std::string word;  // Type, Search, Row by name; may be empty

    bool Queued() const { return delayMs >= 0; }
};

// One line per step: "[@delay ]verb target numbers... [| word]"; the word is UTF-8.
std::string ToText(const Step& step);
// The step of a line; nullopt for a line that is empty, a comment (#) or not a step.
std::optional<Step> ParseStep(std::string_view line);

}  // namespace velmora::monkey
