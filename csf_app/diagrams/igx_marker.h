// SPDX-License-Identifier: GPL-3.0-or-later
// Where the patient's marker stands in a panel of the Ig(X) Sorelgram. A value within the panel's
// range is drawn on its own position; a value beyond it on the panel's edge, with a mark that points
// the way it lies off the scale.
#pragma once

#include "csf_app/calc/reference_curves.h"

#include <cstdint>
#include <optional>
#include <string>

namespace csf {

// The range of the marker in every panel. Across: from the albumin quotient 1.5, where the x
// mapping holds the smaller ones, to 150 on the right edge. Upwards: from the Ig quotient 0.6, the
// lowest whose marker stays clear of the labels of the horizontal axis, to the top edge.
inline constexpr double kMarkerLowestAlb = 1.5;
inline constexpr double kMarkerHighestAlb = 150;
inline constexpr double kMarkerLowestIg = 0.6;

struct MarkerPlace {
    std::int64_t X = 0, Y = 0; // rounded centre
    int offX = 0, offY = 0;    // -1 or 1 where the value lies beyond the range that way (y grows down)

    bool offScale() const { return offX != 0 || offY != 0; }
};

// The marker's centre for the albumin quotient qAlb and the Ig quotient qIg in the panel art; none
// when either quotient is not present (0.01 or less).
std::optional<MarkerPlace> markerPlace(IGX_art art, double qAlb, double qIg);

// A white arrowhead inside a marker of half side h, pointing where the value lies off the scale.
std::string offScaleMark(const MarkerPlace& place, std::int64_t h);

} // namespace csf
