#include "viewer/hit_spans.h"

namespace velmora {

HitRange HitsWithin(const HitSpans& hits, Position from, Position to) {
    // The first hit that ends after `from`, then the first from there that starts at or after
    // `to`: both orders ascend, so both are partition points.
    std::size_t low = 0;
    std::size_t high = hits.count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (hits.End(middle) <= from)
            low = middle + 1;
        else
            high = middle;
    }
    const std::size_t first = low;
    high = hits.count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (hits.Start(middle) < to)
            low = middle + 1;
        else
            high = middle;
    }
    return {first, low};
}

}  // namespace velmora
