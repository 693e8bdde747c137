// SPDX-License-Identifier: GPL-3.0-or-later
// Corners of the off-scale arrowhead.
#include "vexa_diagram/off_scale_arrow.h"

#include "vexa_diagram/svg_text.h"

#include <cmath>

namespace svgtext {
namespace {

// Proportions in half sizes of the symbol: the tip ahead of the centre, the base behind it.
constexpr double Tip = 0.8;
constexpr double Back = 0.64;
constexpr double kHalfBase = 0.44;

} // namespace

std::array<ArrowCorner, 3> offScaleArrow(std::int64_t x, std::int64_t y, std::int64_t h, int dx, int dy) {
    const double length = std::hypot(dx, dy);
    const double ux = dx / length, uy = dy / length; // along the arrow
    const double px = -uy, py = ux;                  // across it
    const double X = static_cast<double>(x), Y = static_cast<double>(y), H = static_cast<double>(h);
    auto corner = [](double cx, double cy) { return ArrowCorner{Round(cx), Round(cy)}; };
    return {corner(X + ux * Tip * H, Y + uy * Tip * H),
            corner(X - ux * Back * H + px * kHalfBase * H, Y - uy * Back * H + py * kHalfBase * H),
            corner(X - ux * Back * H - px * kHalfBase * H, Y - uy * Back * H - py * kHalfBase * H)};
}

} // namespace svgtext
