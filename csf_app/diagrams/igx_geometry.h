// SPDX-License-Identifier: GPL-3.0-or-later
// Coordinate space of the Ig(X) Sorelgram: three stacked 1100 x 1100 panels (IgG, IgA, IgM) in a
// 1200 x 3400 view box, logarithmic albumin quotient across and Ig quotient upwards.
#pragma once

#include "csf_app/calc/reference_curves.h"

#include <array>

namespace csf {

// Per analyte: the panel's bottom edge lies at Offset_y + 50. Only the three Ig panels are drawn.
inline constexpr std::array<int, 6> Offset_y = {0, 0, 1100, 2200, 3300, 0};

inline int offsetOf(IGX_art IGX) {
    return Offset_y[static_cast<int>(IGX)];
}

// x of an albumin quotient; quotients below 1.5 count as 1.5. The panel does not enter.
double wert_dot_x(double we, IGX_art IGX);
// y of an Ig quotient in the panel of IGX; quotients below 0.3 count as 0.3.
double wert_dot_y(double we, IGX_art IGX);

// The same two for code outside the Ig(X) Sorelgram's own drawing.
inline double diagramX(double albQ, IGX_art panel) {
    return wert_dot_x(albQ, panel);
}
inline double diagramY(double igQ, IGX_art panel) {
    return wert_dot_y(igQ, panel);
}

} // namespace csf
