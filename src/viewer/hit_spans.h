#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "viewer/document_text.h"

namespace velmora {

// The hits that the navigation list holds, as the view marks them in the text and beside its
// scroll bar. The spans point into the window's tables, which outlive them; whoever changes the
// tables hands the viewer new spans. Starts ascend, and so do ends: a hit list's hits never
// end before the hit ahead of them does.
struct HitSpans {
    const std::int32_t* starts = nullptr;
    std::size_t count = 0;
    // Every hit's length in bytes, unless `lengths` gives each hit its own.
    std::int64_t length = 0;
    const std::int32_t* lengths = nullptr;
    // The hit that the user went to last, which the view shows apart.
    std::optional<std::size_t> current;

    bool Empty() const { return count == 0; }
    Position Start(std::size_t i) const { return Position(starts[i]); }
    Position End(std::size_t i) const { return Start(i) + (lengths ? lengths[i] : length); }
};

// The first hit that starts at or after `p` (count when none does).
std::size_t FirstHitFrom(const HitSpans& hits, Position p);

// The hits [first, last) that cover a byte of [from, to), by two binary searches: the view finds
// the hits of a screen without walking the list.
struct HitRange {
    std::size_t first = 0;
    std::size_t last = 0;
};
HitRange HitsWithin(const HitSpans& hits, Position from, Position to);

}  // namespace velmora
