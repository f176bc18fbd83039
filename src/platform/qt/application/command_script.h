#pragma once

#include <QString>

class QWidget;

namespace velmora::qt {

// Runs a script of user commands through the window's own widgets, one command per turn of the
// event loop, as a test of the whole program drives it. Off unless the environment names a
// script (VELMORA_COMMAND_SCRIPT); each line is one command:
//     menu NAME...   opens each named menu in turn (its handler runs) and chooses the item
//     search TEXT    types TEXT into the search box and presses the search button
//     file NAME      clicks the entry NAME of the file list
//     list ROW       clicks row ROW of the navigation list
// The commands only do what a user can do in the window. A line that names no widget of the
// window is reported on the standard error output and skipped.
void RunCommandScript(QWidget& window, const QString& path);

// The script that the environment names, or an empty string.
QString CommandScriptPath();

}  // namespace velmora::qt
