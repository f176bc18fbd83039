#pragma once

#include <string>
#include <utility>
#include <vector>

#include "navigation/line_pattern.h"

namespace velmora::testing {

// Every match of the line (start, length), each searched for from the end of the one before,
// by Oniguruma alone with the pattern as it was written. Apart from the tests' own file, since
// Oniguruma's header and GoogleTest's name one structure each.
std::vector<std::pair<int, int>> WrittenMatches(const LinePattern& pattern,
                                                const std::string& line);

}  // namespace velmora::testing
