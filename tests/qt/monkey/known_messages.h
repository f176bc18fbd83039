#pragma once

#include <string>

namespace velmora::monkey {

class TestFolder;

// A message box that the window asked for.
struct ShownBox {
    bool error = false;  // the failure report's box, with the error icon
    std::string caption;
    std::string text;
};

// Why a box is none of the program's own reports; empty when it is one. The reports, with the
// texts taken from the program's own message functions:
// - a file refused ("ﾌｧｲﾙ %s は開けません.") with its cause on the next line: one of the refusals'
//   causes or a system message, never none; the file one of the folder's (the narrowing names
//   several such, files it could not search for lack of memory, and counts the rest);
// - the narrowing's and the pattern search's count of lines given up, alone or after the above;
// - a pattern that does not compile, a folder that cannot be read, a line the list refused, a
//   lack of memory, the about box.
// Every box is captioned with the program's title. Any other text (a raw exception's message,
// for one) is unknown.
std::string UnknownBox(const ShownBox& box, const std::string& title, const TestFolder& folder);

}  // namespace velmora::monkey
