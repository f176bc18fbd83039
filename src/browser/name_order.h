#pragma once

#include <string>
#include <vector>

namespace velmora {

// Sorts file and folder names (bytes in the file system's encoding, UTF-8 on Linux) in the
// case-insensitive alphabetical order of the lists: ICU's Japanese collation at secondary
// strength on the names decoded from UTF-8 (a byte that is no valid UTF-8 reads as U+FFFD), so
// letter case does not count but accents do; names that compare equal so (README and readme)
// are ordered by their bytes, so the order is the same on every run. Each name's collation key
// is computed once, so a sort of n names costs n keys and n log n byte comparisons.
void SortNames(std::vector<std::string>& names);

}  // namespace velmora
