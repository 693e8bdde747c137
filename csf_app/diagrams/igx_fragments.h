// SPDX-License-Identifier: GPL-3.0-or-later
// Generated pieces of the Ig(X) Sorelgram that do not depend on the reference curves:
// axis titles, intrathecal-fraction labels and the patient's marker with its guide lines.
#pragma once

#include "csf_app/calc/reference_curves.h"

#include <string>

namespace csf {

// The six axis titles, Q with the analyte as subscript, one after the other.
std::string Zeichne_Achsentitel();
// The "80%", "60%", "40%" labels under the top edge of the panel; each followed by a CR.
// Empty for anything but the IgG, IgA and IgM panels.
std::string Zeichne_Prozente(IGX_art art);
// The same two for code outside the Ig(X) Sorelgram's own drawing.
inline std::string axisTitles() {
    return Zeichne_Achsentitel();
}
inline std::string percentLabels(IGX_art art) {
    return Zeichne_Prozente(art);
}
// Guide lines from the vertical axis to the patient's position and down, then a filled square of
// side 2 * (size / 2) on it; a value beyond the panel's range is drawn on its edge with an off-scale
// mark (see igx_marker.h). Empty for anything but the IgG, IgA and IgM panels, and when the albumin
// or the Ig quotient is not present.
std::string Zeichne_Punkt(IGX_art art, double qAlb, double qIg, int size);

} // namespace csf
