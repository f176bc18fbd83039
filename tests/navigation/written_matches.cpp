/*
 * Collects the byte offset and length of successive matches in one line by calling Oniguruma
 * directly with the pattern's written regex.
 */
#include "navigation/written_matches.h"

#include <oniguruma.h>

#include "navigation/line_pattern_regex.h"

namespace velmora::testing {

std::vector<std::pair<int, int>> WrittenMatches(const LinePattern& pattern,
                                                const std::string& line) {
    std::vector<std::pair<int, int>> matches;
    OnigRegion* region = onig_region_new();
    const auto* begin = reinterpret_cast<const OnigUChar*>(line.data());
    const auto* end = begin + line.size();
    for (const OnigUChar* from = begin; from <= end;) {
        // The string's start stays at the beginning of the line while the search start moves, so
        // look-behind and anchors still see the text before it.
        const int r = onig_search(pattern.WrittenRegex().regex, begin, end, from, end, region,
                                  ONIG_OPTION_NONE);
        if (r < 0) break;
        matches.emplace_back(region->beg[0], region->end[0] - region->beg[0]);
        from = begin + region->end[0];
    }
    onig_region_free(region, 1);
    return matches;
}

}  // namespace velmora::testing
