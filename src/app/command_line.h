#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Splits a Windows command line into arguments: runs of blanks and control characters
// separate them; a double quote opens a stretch that may hold blanks and ends at the next
// double quote; the quotes themselves are dropped.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

}  // namespace velmora
