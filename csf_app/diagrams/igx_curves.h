// SPDX-License-Identifier: GPL-3.0-or-later
// The reference curves, intrathecal-fraction lines and age limit of the Ig(X) Sorelgram, and the
// collection of all generated elements of the document.
#pragma once

#include "csf_app/calc/reference_curves.h"

#include <string>

namespace csf {

// The upper reference limit times the factor of the line code (0 the limit itself, 2, 4, 6, 8 the
// 20 to 80 % intrathecal-fraction lines), from the panel's start up to where it passes the quotient 150.
std::string Zeichne_Limitkurve(int code, IGX_art art);
// The lower reference limit, from the panel's start to the albumin quotient 150.
std::string Zeichne_Unterkurve(IGX_art art);
// The same two for code outside the Ig(X) Sorelgram's own drawing.
inline std::string limitCurvePath(int code, IGX_art art) {
    return Zeichne_Limitkurve(code, art);
}
inline std::string lowerCurvePath(IGX_art art) {
    return Zeichne_Unterkurve(art);
}
// The age-dependent albumin limit: a black vertical line between the two limits and a light-grey band
// to its right; three short marks under the upper limit when no age is given. Each path ends with CR.
std::string Zeichne_Alterslinie(IGX_art art, double age);
// All 28 generated entries of the document in drawing order, each followed by CR LF.
std::string Zeichne_Kurven(double Alter, double qal_b, double QG_b, double QA_b, double qm_b, int pgr_b,
                           int Ptyp_b);

} // namespace csf
