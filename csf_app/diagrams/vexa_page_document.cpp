// SPDX-License-Identifier: GPL-3.0-or-later
// The CSF app's VEXA page document from its stored template.
#include "csf_app/diagrams/vexa_page_document.h"

#include "csf_app/diagrams/igx_document.h"
#include "resources/spinora3/spinora3_resources.h"
#include "vexa_diagram/vexa_page.h"

#include <charconv>

namespace csf {

std::string Show_VEXA_Diagram(std::string_view vexaQText, std::string_view albQText, char decimalSeparator) {
    return vexa::Show_VEXA_Diagram(spinora3Resources().get("VEXA"), vexaQText, albQText, decimalSeparator,
                                   kMarkerSize, kMarkerKind);
}

std::string Show_VEXA_Diagram(const VexaInputs& inputs) {
    // The shortest fixed text of a double reads back as the same double.
    auto text = [](double v) {
        char buffer[32];
        return std::string(buffer,
                           std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed).ptr);
    };
    return Show_VEXA_Diagram(text(inputs.vexaQ), text(inputs.albQ), '.');
}

} // namespace csf
