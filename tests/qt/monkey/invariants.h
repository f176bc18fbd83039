#pragma once

#include <string>

#include "app/form1.h"

class QMainWindow;

namespace velmora::monkey {

class TestFolder;

// What must hold whenever no command runs, on the window and its form; each broken rule is
// one line of the result, which is empty when all hold:
// - the cursor is the normal one, in the form's screen and in the toolkit's override;
// - the caption names the file that the window shows (its name, then the program's title), or
//   is the program's title when none is shown; after the start, the path the program was
//   started with stands in it as given (`startCaptionStands`, cleared for good as soon as the
//   window shows another file or another caption); the window shows the form's caption, and
//   a shown file is one of the folder's;
// - the navigation list on screen has the form's entries, and each entry's position in
//   PositionTable lies inside the text: a heading's at a line start (the first) or at the line
//   break before its line, a search hit's anywhere in the text;
// - the launcher was given only files of the folder.
std::string BrokenRules(TForm1& form, const QMainWindow& window, const TestFolder& folder,
                        const std::vector<std::string>& opened, bool& startCaptionStands);

// The first rule alone, for the end of the window's life, when what the window still had to
// show waits undelivered in the ended loop.
std::string CursorRule(TForm1& form);

}  // namespace velmora::monkey
