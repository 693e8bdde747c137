// SPDX-License-Identifier: GPL-3.0-or-later
// Quotient to coordinate mapping of the Ig(X) Sorelgram.
#include "csf_app/diagrams/igx_geometry.h"

#include <cmath>

namespace csf {
namespace {
const double kXUnitsPerDecade = 1200 / std::log10(150.0);
const double kYDecades = std::log10(170.0) + 0.6;
} // namespace

double wert_dot_x(double we, IGX_art) {
    if (we < 1.5)
        we = 1.5;
    return kXUnitsPerDecade * std::log10(we) - 50;
}

double wert_dot_y(double we, IGX_art IGX) {
    if (we < 0.3)
        we = 0.3;
    return (offsetOf(IGX) + 50) - (std::log10(we) + 0.6) * 1000 / kYDecades;
}

} // namespace csf
