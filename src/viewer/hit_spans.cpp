#include "viewer/hit_spans.h"

#include <algorithm>

namespace velmora {

std::size_t FirstHitFrom(const HitSpans& hits, Position p) {
    return static_cast<std::size_t>(
        std::partition_point(hits.starts, hits.starts + hits.count,
                             [p](std::int32_t start) { return Position(start) < p; }) -
        hits.starts);
}

HitRange HitsWithin(const HitSpans& hits, Position from, Position to) {
    // The first hit that ends after `from`; ends ascend, so it is a partition point too. The hits
    // before it end at or before `from` and so start before `to`.
    std::size_t low = 0;
    std::size_t high = hits.count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (hits.End(middle) <= from)
            low = middle + 1;
        else
            high = middle;
    }
    return {low, std::max(low, FirstHitFrom(hits, to))};
}

}  // namespace velmora
