// The document of the CSF app's VEXA page: the stored "VEXA" template plus the patient's symbol.
#pragma once

#include <string>
#include <string_view>

namespace csf {

// vexaQText and albQText are the texts of the boxes VEXA_Q and Alb_Q, read with decimalSeparator;
// pgr_a and Ptyp_a are the symbol settings the last Ig(X) build kept (both 0 before the first).
std::string Show_VEXA_Diagram(std::string_view vexaQText, std::string_view albQText, char decimalSeparator,
                              int pgr_a, int Ptyp_a);

} // namespace csf
