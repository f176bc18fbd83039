#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "viewer/layout/view_layout.h"

namespace velmora {

// The width in pixels of the margin that numbers the lines: the digits of the highest number
// (at least two), each as wide as the font's widest digit, and a half-width space either side.
double LineNumberMarginWidth(const ViewLayout& layout);

// What the margin shows beside each of `rows` rows from `top` down: the line's number, counted
// from 1, on its first row; nothing on the rows that continue a wrapped line, nor past the
// text's last row. Numbers come from the rows' lines, so the margin of any screen costs what its
// rows cost.
std::vector<std::optional<std::int64_t>> MarginNumbers(const ViewLayout& layout, RowPos top,
                                                       std::int64_t rows);

}  // namespace velmora
