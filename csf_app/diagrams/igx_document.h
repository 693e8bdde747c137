// SPDX-License-Identifier: GPL-3.0-or-later
// The Ig(X) Sorelgram document of the CSF app, built from the "DIAGRAM" template, the texts of the
// entry page's boxes and the generated curves and markers.
#pragma once

#include "csf_app/calc/record_derivation.h"

#include <string>
#include <string_view>

namespace csf {

// The marker every build draws: its size in diagram units and its kind (the filled square). The VEXA
// page reads both as its symbol settings.
inline constexpr int kMarkerSize = 50;
inline constexpr int kMarkerKind = 0;

// The texts of the entry page's boxes as the user sees them.
struct IgxBoxes {
    std::string_view Alb_Q, IgG_Q, IgA_Q, IgM_Q, Alter;
};

// The document and the values the main window keeps from the build.
struct IgxDocument {
    std::string text;
    double qal_a = 0, QG_a = 0, QA_a = 0, qm_a = 0;
    int Ptyp_a = 0; // marker kind: the filled square
    int pgr_a = 0;  // marker size in diagram units
};

// Reads the boxes with the user's decimal separator (a text that is no number counts 0) and builds
// the whole document: the template lines, the generated elements, "</svg>  " and an empty line,
// joined with CR LF.
IgxDocument Bilde_IgX_Grafik(const IgxBoxes& boxes, char decimalSeparator);

// The same from a given template text (lines separated by CR LF).
IgxDocument Bilde_IgX_Grafik(std::string_view templateText, const IgxBoxes& boxes, char decimalSeparator);

// The document of a record's derived diagram inputs.
IgxDocument Bilde_IgX_Grafik(const IgxInputs& inputs);
IgxDocument Bilde_IgX_Grafik(std::string_view templateText, const IgxInputs& inputs);

// The same for code outside the CSF app's windows: the Ig(X) Sorelgram of the boxes' texts.
inline IgxDocument igxDiagramDocument(const IgxBoxes& boxes, char decimalSeparator) {
    return Bilde_IgX_Grafik(boxes, decimalSeparator);
}

} // namespace csf
