// SPDX-License-Identifier: GPL-3.0-or-later
// The document of the CSF app's VEXA page: the stored "VEXA" template plus the patient's symbol.
#pragma once

#include "csf_app/calc/record_derivation.h"

#include <string>
#include <string_view>

namespace csf {

// vexaQText and albQText are the texts of the boxes VEXA_Q and Alb_Q, read with decimalSeparator.
// The patient's symbol is the marker of the Ig(X) Sorelgram (kMarkerKind, kMarkerSize x 10) whether or
// not that page was drawn before; the settings an Ig(X) build leaves behind are 0 until its first run.
std::string Show_VEXA_Diagram(std::string_view vexaQText, std::string_view albQText, char decimalSeparator);

// The same from a record's derived inputs.
std::string Show_VEXA_Diagram(const VexaInputs& inputs);

// The same for code outside the CSF app's windows: the VEXA Sorelgram of the two boxes' texts.
inline std::string vexaDiagramDocument(std::string_view vexaQText, std::string_view albQText,
                                       char decimalSeparator) {
    return Show_VEXA_Diagram(vexaQText, albQText, decimalSeparator);
}

} // namespace csf
