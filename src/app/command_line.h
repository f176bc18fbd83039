#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The path arguments among a program's arguments (the program's name left out), read with the
// desktop's conventions: every argument that does not begin with "-" ("-" alone counts as a
// path), and every argument after the first "--", which itself is dropped. The bytes stay as
// given, so a file name that is not valid in the locale's encoding still opens.
std::vector<std::string> PathArguments(const std::vector<std::string>& arguments);

// A Windows command line (the program's name first) split into its arguments as Windows
// programs of this kind split it: at runs of blanks and control characters; a double quote
// opens a stretch that may hold blanks and ends at the next double quote, and the quotes are
// dropped. A backslash is a path's separator, never an escape: "C:\My Docs\" is C:\My Docs\.
// The bytes are code page 932, whose second bytes are never blanks or quotes.
std::vector<std::string> SplitWindowsCommandLine(std::string_view commandLine);

}  // namespace velmora
