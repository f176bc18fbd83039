#pragma once

#include <string>
#include <vector>

namespace velmora {

// The path arguments among a program's arguments (the program's name left out), read with the
// desktop's conventions: every argument that does not begin with "-" ("-" alone counts as a
// path), and every argument after the first "--", which itself is dropped. The bytes stay as
// given, so a file name that is not valid in the locale's encoding still opens.
std::vector<std::string> PathArguments(const std::vector<std::string>& arguments);

}  // namespace velmora
