// SPDX-License-Identifier: GPL-3.0-or-later
// The mark of a value that lies beyond a diagram's axis and is drawn on its edge: a white arrowhead
// inside the value's symbol, pointing the way the value lies off the scale.
#pragma once

#include <array>
#include <cstdint>

namespace svgtext {

struct ArrowCorner {
    std::int64_t x, y;
    bool operator==(const ArrowCorner&) const = default;
};

// The corners of the arrowhead, tip first, inside a symbol of half size h centred on (x, y). dx and dy
// are -1, 0 or 1 (y grows downwards) and not both 0; diagonal arrows have the same length.
std::array<ArrowCorner, 3> offScaleArrow(std::int64_t x, std::int64_t y, std::int64_t h, int dx, int dy);

} // namespace svgtext
